#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace varnholt {

// Where bytes go: a TCP address or a device path. Written in the configuration as
// "a.b.c.d", "a.b.c.d:port" or an absolute path ("/dev/pts/5", "/dev/usb/lp0").
struct Endpoint
{
    enum class Kind { Tcp, Device };
    Kind kind = Kind::Device;
    std::string host;
    std::uint16_t port = 9100;
    std::string path;

    static std::optional<Endpoint> parse(std::string_view text);
    std::string text() const;
};

} // namespace varnholt
