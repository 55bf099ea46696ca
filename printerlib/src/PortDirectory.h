#pragma once

#include "Config.h"
#include "Endpoint.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace varnholt {

// A serial device found on the machine; vendorId is the USB vendor id of a USB serial
// device (CDC-ACM or adapter), or -1.
struct ScannedPort
{
    std::string path;
    int vendorId = -1;
};

// Answers "which COM ports are there" and "what is COMn" from the machine's serial
// devices, the persistent COM map and the configuration's com.N / virtual.N entries.
class PortDirectory
{
public:
    using Scanner = std::function<std::vector<ScannedPort>()>;

    struct Port
    {
        int number = 0;
        Endpoint endpoint;
        bool printerVirtual = false; // the printer's own virtual serial port
    };

    PortDirectory(const Config& config, Scanner scanner);

    // Serial devices as the system lists them (through libserialport).
    static std::vector<ScannedPort> scanSystem();

    std::vector<Port> allPorts();
    std::vector<Port> printerPorts();
    std::optional<Endpoint> resolve(int number);

private:
    void refresh();

    const Config& m_config;
    Scanner m_scanner;
    std::vector<Port> m_ports;
    std::map<int, std::string> m_mapEntries;
    bool m_refreshed = false;
};

} // namespace varnholt
