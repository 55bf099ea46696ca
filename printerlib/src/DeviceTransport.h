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
    // Takes over fd; readable tells whether it was opened for reading too.
    static std::unique_ptr<DeviceTransport> adopt(int fd, const std::string& path, bool readable)
    {
        return std::unique_ptr<DeviceTransport>(new DeviceTransport(fd, path, readable));
    }
    bool readable() const { return m_readable; }

private:
    DeviceTransport(int fd, std::string description, bool readable)
        : Transport(fd, std::move(description)), m_readable(readable) {}

    bool m_readable = false;
};

} // namespace varnholt
