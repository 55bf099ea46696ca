#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

// A private configuration folder for one test: VARNHOLT_PRINTERS_CONFIG points into it,
// so the library never touches the user's own files. Short timeouts keep tests fast.
class TempConfig
{
public:
    static constexpr const char* kFastTimeouts =
        "timeout.open_ms = 500\ntimeout.read_ms = 300\ntimeout.write_ms = 500\ntimeout.idle_ms = 50\n"
        "timeout.quiet_ms = 100\n";

    TempConfig()
    {
        char pattern[] = "/tmp/varnholt-printerlib-XXXXXX";
        m_dir = ::mkdtemp(pattern);
        ::setenv("VARNHOLT_PRINTERS_CONFIG", path().c_str(), 1);
    }
    ~TempConfig()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

    std::string dir() const { return m_dir; }
    std::string path() const { return m_dir + "/printers.conf"; }
    std::string mapPath() const { return m_dir + "/comports.map"; }

    void write(const std::string& text, bool fastTimeouts = true) const
    {
        std::ofstream(path()) << (fastTimeouts ? kFastTimeouts : "") << text;
    }

private:
    std::string m_dir;
};
