/*
 * Parses the port names callers pass into a PortName. Letters are upper-cased first, and the fixed
 * forms USB, COMn and LPTn are tried before the Zigbee form and the network form. Each form fills
 * only its own fields, and any name that fits no form yields an error message and no value.
 */
#include "PortName.h"

#include <cctype>
#include <charconv>

namespace varnholt {

namespace {

std::string upper(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// "COMn" / "LPTn" with n in 1..255.
std::optional<int> numbered(std::string_view text, std::string_view prefix)
{
    // "COM" on its own is rejected by the length test, before any digits are parsed.
    if (text.size() <= prefix.size() || text.substr(0, prefix.size()) != prefix)
        return std::nullopt;
    const std::string_view digits = text.substr(prefix.size());
    int value = 0;
    // from_chars must consume every character, so "COM3x" fails. A sign gives no value in range,
    // so "COM-1" fails, and so do "COM0" and "COM256".
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || end != digits.data() + digits.size() || value < 1 || value > 255)
        return std::nullopt;
    return value;
}

bool isHexPair(std::string_view s)
{
    return s.size() == 2 && std::isxdigit(static_cast<unsigned char>(s[0]))
        && std::isxdigit(static_cast<unsigned char>(s[1]));
}

} // namespace

std::optional<PortName> PortName::parse(std::string_view text, std::string& error)
{
    // Comparisons run on the upper-cased copy, which is why "com3" parses and why the radio
    // address comes out upper-case.
    const std::string u = upper(text);
    PortName name;
    if (u == "USB") {
        name.kind = Kind::Usb;
        return name;
    }
    if (auto n = numbered(u, "COM")) {
        name.kind = Kind::Com;
        name.number = *n;
        return name;
    }
    if (auto n = numbered(u, "LPT")) {
        name.kind = Kind::Lpt;
        name.number = *n;
        return name;
    }
    constexpr std::string_view zigbee = "ZIGBEE://";
    if (u.compare(0, zigbee.size(), zigbee) == 0) {
        const std::string_view rest = std::string_view(u).substr(zigbee.size());
        // Without a slash the whole rest is taken as the COM part and the address stays empty,
        // which fails the length test below.
        const auto slash = rest.find('/');
        const auto com = numbered(rest.substr(0, slash), "COM");
        const std::string_view address = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        // The address must be exactly three hex pairs separated by colons, e.g. "0A:1B:FF".
        if (!com || address.size() != 8 || address[2] != ':' || address[5] != ':' || !isHexPair(address.substr(0, 2))
            || !isHexPair(address.substr(3, 2)) || !isHexPair(address.substr(6, 2))) {
            error = "Invalid Zigbee port name \"" + std::string(text) + "\" (expected ZIGBEE://COMn/aa:bb:cc)";
            return std::nullopt;
        }
        name.kind = Kind::Zigbee;
        name.number = *com;
        name.radioAddress = std::string(address);
        return name;
    }
    // The network form is parsed from the original text, not the upper-cased copy, and only a TCP
    // endpoint is accepted. Because COM, LPT and USB are tested first, those names are never taken
    // as host names.
    if (auto e = Endpoint::parse(text); e && e->kind == Endpoint::Kind::Tcp) {
        name.kind = Kind::Network;
        name.network = *e;
        return name;
    }
    error = "Unknown port name \"" + std::string(text) + "\"";
    return std::nullopt;
}

} // namespace varnholt
