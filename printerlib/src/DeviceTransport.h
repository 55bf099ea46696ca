#pragma once

#include "Transport.h"

#include <memory>
#include <string>

namespace varnholt {

// A printer device node that is not a terminal: the USB printer class device
// (/dev/usb/lpN) or the parallel port (/dev/lpN). Opened for reading too when the
// driver allows it (bidirectional printers), otherwise write-only.
class DeviceTransport : public Transport
{
public:
    static std::unique_ptr<DeviceTransport> open(const std::string& path, bool wantRead,
                                                 std::string& error, int& errorNumber);
    bool readable() const { return m_readable; }

private:
    DeviceTransport(int fd, std::string description, bool readable)
        : Transport(fd, std::move(description)), m_readable(readable) {}

    bool m_readable = false;
};

} // namespace varnholt
