#pragma once

#include <QString>

#include <functional>

// What went wrong in a printer operation, as translation keys: the first line names what
// failed, the second (optional) gives the possible causes. An empty key means success.
struct Failure
{
    QString key;
    QString causesKey;

    bool failed() const { return !key.isEmpty(); }
    // translate(key), and when there is a second line, "\n" + translate(causesKey).
    QString text() const;

    bool operator==(const Failure &other) const = default;
};

// Receives each failure at the moment it happens, so the page shows its box before the
// operation goes on (the waits and sends after a failure follow the box).
using FailureSink = std::function<void(const Failure &)>;

namespace Messages {
inline constexpr char kPossibleCauses[] = "Possible causes: Printer is off, off-line or without paper";
// The cut box's own wording: two blanks after the colon, lower-case "printer".
inline constexpr char kCutPossibleCauses[] = "Possible causes:  printer is off, off-line or without paper";
inline constexpr char kCommunicationError[] = "Communication Error";
} // namespace Messages
