#pragma once

#include <algorithm>
#include <chrono>

namespace varnholt {

// A point in time by which an I/O step must be done; every wait of the library is
// derived from one of these, so no wait is ever unbounded.
class Deadline
{
public:
    using Clock = std::chrono::steady_clock;

    explicit Deadline(int ms) : m_end(Clock::now() + std::chrono::milliseconds(std::max(ms, 0))) {}

    int remainingMs() const
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(m_end - Clock::now()).count();
        return left > 0 ? static_cast<int>(left) : 0;
    }
    bool expired() const { return Clock::now() >= m_end; }
    Deadline earlier(const Deadline& other) const { return other.m_end < m_end ? other : *this; }

private:
    Clock::time_point m_end;
};

} // namespace varnholt
