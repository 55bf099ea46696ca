/*
 * Opens a printer device node without blocking: read-write if reading is asked for and allowed,
 * otherwise write-only. On failure it sets errorNumber and error.
 */
#include "DeviceTransport.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace varnholt {

std::unique_ptr<DeviceTransport> DeviceTransport::open(const std::string& path, bool wantRead,
                                                       std::string& error, int& errorNumber)
{
    errorNumber = 0;
    int fd = -1;
    bool readable = false;
    if (wantRead) {
        fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        readable = fd >= 0;
    }
    // Only EINVAL or EROFS from the read-write attempt lead to the write-only retry. Any other
    // error, such as a missing node, is reported at once.
    if (fd < 0 && (!wantRead || errno == EINVAL || errno == EROFS))
        fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        errorNumber = errno;
        error = "Cannot open " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    return std::unique_ptr<DeviceTransport>(new DeviceTransport(fd, path, readable));
}

} // namespace varnholt
