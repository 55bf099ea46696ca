#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace varnholt {

class Deadline;

// A byte stream to a printer on an open file descriptor. Every wait is bounded by the
// timeout given to the call; nothing blocks without one. A transport that saw the peer
// go away (hang-up, reset, end of stream) stays broken until it is replaced.
class Transport
{
public:
    explicit Transport(int fd, std::string description);
    virtual ~Transport();
    Transport(const Transport&) = delete;
    Transport& operator=(const Transport&) = delete;

    // Writes all bytes. stallMs bounds the time spent without any progress.
    bool writeAll(const std::uint8_t* data, std::size_t size, int stallMs, std::string& error);
    // Waits at most waitMs for input, then places what is there (at most size bytes).
    // Returns the count (0 on timeout) or -1 when the connection is gone.
    long readSome(std::uint8_t* buffer, std::size_t size, int waitMs, std::string& error);
    // Drops input that is already waiting (a late reply to an earlier request).
    virtual void discardInput();
    // Reads and drops input until none has come for quietMs; false (with error) when the
    // deadline came first or the connection is gone.
    bool drainUntilQuiet(int quietMs, const Deadline& deadline, std::string& error);
    // Looks, without waiting, whether the peer has closed the connection or the device
    // reports an error, and marks the transport broken if so. Waiting input is kept.
    virtual void checkPeer();
    // True when opening the link again leaves every reply of the old one behind (a new
    // TCP connection never carries what the printer sends on the old one).
    virtual bool reopenLeavesRepliesBehind() const { return false; }

    // Closes the link at once; the transport is broken from then on.
    void closeLink();

    bool broken() const { return m_broken; }
    const std::string& description() const { return m_description; }
    int fd() const { return m_fd; }

protected:
    virtual long rawWrite(const std::uint8_t* data, std::size_t size);
    virtual long rawRead(std::uint8_t* buffer, std::size_t size);
    // Holds output until the device's handshake allows it (serial DTR/DSR); false when
    // the timeout passed first.
    virtual bool holdForHandshake(int timeoutMs);
    // True when a read of 0 bytes means the peer closed the stream (sockets).
    virtual bool zeroReadMeansClosed() const { return false; }
    bool pollFor(short events, int timeoutMs, short* revents = nullptr);
    void markBroken() { m_broken = true; }

    int m_fd = -1;
    bool m_broken = false;
    std::string m_description;
};

} // namespace varnholt
