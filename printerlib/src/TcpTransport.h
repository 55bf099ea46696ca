#pragma once

#include "Transport.h"

#include <cstdint>
#include <memory>
#include <string>

namespace varnholt {

// Raw TCP stream to a network printer (port 9100 unless the port name says otherwise).
// Sends never raise SIGPIPE; a peer that goes away makes the transport broken.
class TcpTransport : public Transport
{
public:
    static std::unique_ptr<TcpTransport> connect(const std::string& host, std::uint16_t port,
                                                 int timeoutMs, std::string& error);

    // A closed connection shows as end of stream (or a reset) even while it is idle.
    void checkPeer() override;
    bool reopenLeavesRepliesBehind() const override { return true; }

protected:
    long rawWrite(const std::uint8_t* data, std::size_t size) override;
    long rawRead(std::uint8_t* buffer, std::size_t size) override;
    bool zeroReadMeansClosed() const override { return true; }

private:
    TcpTransport(int fd, std::string description) : Transport(fd, std::move(description)) {}
};

} // namespace varnholt
