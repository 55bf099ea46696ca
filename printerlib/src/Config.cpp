/*
 * Reads the printer configuration. defaultPath picks the file from the environment, loadFile reads
 * it, and parse splits it into lines and strips comments. apply then stores each key in the
 * endpoint maps, the timeouts or the vendor id, and records a warning for any line it cannot use
 * instead of failing. The query methods later read the stored maps, and comMapPath places the COM
 * map file next to the configuration file.
 */
#include "Config.h"
#include "SmallFile.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace varnholt {

namespace {

constexpr std::size_t kMaxFileSize = 64 * 1024;
// Upper limit for every timeout key.
constexpr int kMaxTimeoutMs = 10000;

std::string_view trim(std::string_view s)
{
    return trimBlanks(s);
}

// The whole string must be a number. Base 16 also accepts a leading "0x", so "0x1A2B" and "1A2B"
// are equal, while "12ms" is refused. A leading '-' parses, so callers reject negatives through
// their range checks.
std::optional<long> number(std::string_view s, int base = 10)
{
    if (base == 16 && s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X'))
        s.remove_prefix(2);
    long value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, base);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return value;
}

// "/etc/x.conf" gives "/etc", "/x" gives "/", and "x" gives ".".
std::string directoryOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

// VARNHOLT_PRINTERS_CONFIG wins when it is non-empty. XDG_CONFIG_HOME is used only when it is an
// absolute path. Otherwise the file lives under $HOME/.config, or under /tmp when HOME is unset or
// empty.
std::string Config::defaultPath()
{
    if (const char* explicitPath = std::getenv("VARNHOLT_PRINTERS_CONFIG"); explicitPath && *explicitPath)
        return explicitPath;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/')
        return std::string(xdg) + "/varnholt/printers.conf";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : "/tmp") + "/.config/varnholt/printers.conf";
}

Config Config::load()
{
    return loadFile(defaultPath());
}

Config Config::loadFile(const std::string& path)
{
    // Only a regular file is read (never a FIFO or device that could block), and only
    // its first 64 KiB.
    const std::string text = readSmallRegularFile(path, kMaxFileSize);
    Config config = parse(text);
    // The path is kept even when nothing could be read, so comMapPath still points next to it.
    config.m_path = path;
    return config;
}

// Touches no files. Warnings carry 1-based line numbers.
Config Config::parse(std::string_view text)
{
    Config config;
    int lineNumber = 0;
    while (!text.empty()) {
        const auto eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        // A last line without a newline is still handled; text then becomes empty and the loop
        // ends.
        text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
        ++lineNumber;
        // '#' starts a comment anywhere on a line, so no value can contain '#'.
        if (const auto hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        line = trim(line);
        if (line.empty())
            continue;
        const auto eq = line.find('=');
        if (eq == std::string_view::npos) {
            config.m_warnings.push_back("line " + std::to_string(lineNumber) + ": no '='");
            continue;
        }
        // A line such as "=x" reaches apply with an empty key and ends up as an unknown-key
        // warning.
        config.apply(trim(line.substr(0, eq)), trim(line.substr(eq + 1)), lineNumber);
    }
    return config;
}

void Config::apply(std::string_view key, std::string_view value, int line)
{
    auto warn = [&](const std::string& what) {
        m_warnings.push_back("line " + std::to_string(line) + ": " + what);
    };
    // Keys are matched case-insensitively; values keep their case.
    std::string k(key);
    for (char& c : k)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));

    // Matches the prefix followed by a number from 1 to 255: "com.3" gives 3. "com.0" matches
    // nothing here, falls through the later branches and is warned about as an unknown key.
    auto numbered = [&](std::string_view prefix) -> std::optional<int> {
        if (k.compare(0, prefix.size(), prefix) != 0)
            return std::nullopt;
        const auto n = number(std::string_view(k).substr(prefix.size()));
        if (!n || *n < 1 || *n > 255)
            return std::nullopt;
        return static_cast<int>(*n);
    };
    auto endpoint = [&]() -> std::optional<Endpoint> {
        auto e = Endpoint::parse(value);
        if (!e)
            warn("not an address or absolute path: " + std::string(value));
        return e;
    };
    // A non-numeric or out-of-range value warns and leaves the slot at its previous value.
    auto timeout = [&](int& slot) {
        const auto n = number(value);
        if (!n || *n < 1 || *n > kMaxTimeoutMs)
            warn(k + " must be 1.." + std::to_string(kMaxTimeoutMs));
        else
            slot = static_cast<int>(*n);
    };

    if (k == "usb") {
        if (auto e = endpoint())
            m_usb = *e;
    } else if (auto n = numbered("com.")) {
        // com.N and virtual.N share m_comPorts, so the later line for the same N wins and sets the
        // virtual flag to match.
        if (auto e = endpoint()) {
            m_comPorts[*n] = *e;
            m_virtual[*n] = false;
        }
    } else if (auto n = numbered("virtual.")) {
        if (auto e = endpoint()) {
            m_comPorts[*n] = *e;
            m_virtual[*n] = true;
        }
    } else if (auto n = numbered("lpt.")) {
        if (auto e = endpoint())
            m_lpt[*n] = *e;
    } else if (k == "timeout.open_ms") {
        timeout(m_timeouts.openMs);
    } else if (k == "timeout.write_ms") {
        timeout(m_timeouts.writeMs);
    } else if (k == "timeout.read_ms") {
        timeout(m_timeouts.readMs);
    } else if (k == "timeout.idle_ms") {
        timeout(m_timeouts.idleMs);
    } else if (k == "timeout.retry_ms") {
        timeout(m_timeouts.retryMs);
    } else if (k == "timeout.quiet_ms") {
        timeout(m_timeouts.quietMs);
    } else if (k == "usb.vendor_id") {
        const auto n = number(value, 16);
        // The value must fit in 16 bits; anything larger or negative warns and keeps the previous
        // id.
        if (!n || *n < 0 || *n > 0xFFFF)
            warn("usb.vendor_id must be a 4-digit hexadecimal number");
        else
            m_vendorId = static_cast<unsigned>(*n);
    } else {
        warn("unknown key " + k);
    }
}

std::string Config::comMapPath() const
{
    // Without a recorded path, the directory of defaultPath() is used.
    return directoryOf(m_path.empty() ? defaultPath() : m_path) + "/comports.map";
}

bool Config::isVirtual(int comNumber) const
{
    // A COM number that was never configured counts as not virtual.
    const auto it = m_virtual.find(comNumber);
    return it != m_virtual.end() && it->second;
}

std::optional<Endpoint> Config::lpt(int number) const
{
    const auto it = m_lpt.find(number);
    if (it == m_lpt.end())
        return std::nullopt;
    return it->second;
}

} // namespace varnholt
