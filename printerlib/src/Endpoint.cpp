/*
 * Parses a configuration endpoint into a device path or an IPv4 TCP address, and prints it back as
 * text.
 */
#include "Endpoint.h"

#include <arpa/inet.h>
#include <charconv>

namespace varnholt {

std::optional<Endpoint> Endpoint::parse(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    // Anything starting with '/' is a device path, taken as written without further checks.
    if (text.front() == '/') {
        Endpoint e;
        e.kind = Kind::Device;
        e.path = std::string(text);
        return e;
    }
    std::string_view host = text;
    std::uint16_t port = 9100;
    if (const auto colon = text.find(':'); colon != std::string_view::npos) {
        host = text.substr(0, colon);
        const std::string_view digits = text.substr(colon + 1);
        unsigned value = 0;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || value == 0
            || value > 65535)
            return std::nullopt;
        port = static_cast<std::uint16_t>(value);
    }
    const std::string hostText(host);
    in_addr addr{};
    // Only dotted IPv4 numbers pass; host names are refused.
    if (::inet_pton(AF_INET, hostText.c_str(), &addr) != 1)
        return std::nullopt;
    Endpoint e;
    e.kind = Kind::Tcp;
    e.host = hostText;
    e.port = port;
    return e;
}

std::string Endpoint::text() const
{
    return kind == Kind::Tcp ? host + ":" + std::to_string(port) : path;
}

} // namespace varnholt
