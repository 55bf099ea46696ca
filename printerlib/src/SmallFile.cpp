/*
 * Reads a bounded prefix of a regular file without blocking on anything else, and trims white
 * space from both ends of a string view.
 */
#include "SmallFile.h"

#include <cctype>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace varnholt {

std::string readSmallRegularFile(const std::string& path, std::size_t maxBytes)
{
    std::string text;
    // O_NONBLOCK keeps open from waiting on a FIFO with no writer; fstat then rejects anything
    // that is not a regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return text;
    struct stat st{};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        // Sized to maxBytes first, then cut to what was read; a read error keeps the bytes already
        // read.
        text.resize(maxBytes);
        std::size_t got = 0;
        while (got < text.size()) {
            const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
            if (n <= 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        text.resize(got);
    }
    ::close(fd);
    return text;
}

std::string_view trimBlanks(std::string_view s)
{
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

} // namespace varnholt
