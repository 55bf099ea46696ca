#pragma once

#include "Endpoint.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varnholt {

struct Timeouts
{
    int openMs = 2000;   // connecting / opening a device
    int writeMs = 2000;  // longest time a write may make no progress
    int readMs = 1500;   // longest wait for a reply (and for the first byte of ComandoRX)
    int idleMs = 100;    // ComandoRX: a pause this long after some bytes ends the reply
    int retryMs = 5000;  // after a failed reopen of a lost connection, calls fail at once this long
    int quietMs = 500;   // after an unanswered request: quiet time before the next one (serial, USB, LPT)
};

// The library's own settings, read from a small "key = value" text file (see README.md).
// Unknown keys, bad values and unreadable files are ignored: defaults apply.
class Config
{
public:
    static constexpr unsigned kDefaultVendorId = 0xF1E7;

    // $VARNHOLT_PRINTERS_CONFIG, else $XDG_CONFIG_HOME/varnholt/printers.conf,
    // else ~/.config/varnholt/printers.conf.
    static std::string defaultPath();
    static Config load();
    static Config loadFile(const std::string& path);
    static Config parse(std::string_view text);

    const std::string& path() const { return m_path; }
    // The COM map lives beside the configuration file.
    std::string comMapPath() const;

    const std::optional<Endpoint>& usb() const { return m_usb; }
    const std::map<int, Endpoint>& comPorts() const { return m_comPorts; } // com.N and virtual.N
    bool isVirtual(int comNumber) const;
    std::optional<Endpoint> lpt(int number) const;
    const Timeouts& timeouts() const { return m_timeouts; }
    unsigned vendorId() const { return m_vendorId; }
    const std::vector<std::string>& warnings() const { return m_warnings; }

private:
    void apply(std::string_view key, std::string_view value, int line);

    std::string m_path;
    std::optional<Endpoint> m_usb;
    std::map<int, Endpoint> m_comPorts;
    std::map<int, bool> m_virtual;
    std::map<int, Endpoint> m_lpt;
    Timeouts m_timeouts;
    unsigned m_vendorId = kDefaultVendorId;
    std::vector<std::string> m_warnings;
};

} // namespace varnholt
