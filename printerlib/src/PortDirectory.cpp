/*
 * Builds the list of COM ports from three sources: the configuration's com.N entries, the serial
 * devices the scanner finds, and the persistent COM map that gives each found device a stable
 * number. refresh runs once per object and fills m_ports and m_mapEntries; allPorts, printerPorts
 * and resolve all call it first and then read those cached results.
 */
#include "PortDirectory.h"

#include "ComPortMap.h"

#include <algorithm>
#include <libserialport.h>
#include <set>

namespace varnholt {

PortDirectory::PortDirectory(const Config& config, Scanner scanner)
    : m_config(config), m_scanner(std::move(scanner))
{
}

// Each port libserialport lists becomes one entry. A vendor id is filled in only for USB ports
// whose ids can be read; all others keep -1.
std::vector<ScannedPort> PortDirectory::scanSystem()
{
    std::vector<ScannedPort> found;
    sp_port** list = nullptr;
    if (sp_list_ports(&list) != SP_OK || !list)
        return found;
    for (int i = 0; list[i]; ++i) {
        const char* name = sp_get_port_name(list[i]);
        if (!name)
            continue;
        ScannedPort port;
        port.path = name;
        int vid = 0, pid = 0;
        if (sp_get_port_transport(list[i]) == SP_TRANSPORT_USB
            && sp_get_port_usb_vid_pid(list[i], &vid, &pid) == SP_OK)
            port.vendorId = vid;
        found.push_back(port);
    }
    sp_free_port_list(list);
    return found;
}

void PortDirectory::refresh()
{
    // The scan and the map update happen only once for each PortDirectory object.
    if (m_refreshed)
        return;
    m_refreshed = true;

    std::set<int> reserved;
    std::set<std::string> configuredPaths;
    // Numbers taken by configured ports are reserved so the map never gives them to a scanned
    // device, and devices already configured by path are left out of the map.
    for (const auto& [n, endpoint] : m_config.comPorts()) {
        reserved.insert(n);
        if (endpoint.kind == Endpoint::Kind::Device)
            configuredPaths.insert(endpoint.path);
    }

    std::vector<ScannedPort> scanned = m_scanner ? m_scanner() : std::vector<ScannedPort>{};
    std::vector<std::string> devices;
    for (const ScannedPort& p : scanned) {
        if (!configuredPaths.count(p.path))
            devices.push_back(p.path);
    }
    // The devices are sorted before numbers are assigned.
    ComPortMap::sortDevices(devices);

    ComPortMap map(m_config.comMapPath());
    map.load();
    // The map file is written only when assign reports true.
    if (map.assign(devices, reserved))
        map.save();
    m_mapEntries = map.entries();

    for (const auto& [n, endpoint] : m_config.comPorts())
        m_ports.push_back(Port{n, endpoint, m_config.isVirtual(n)});
    for (const ScannedPort& p : scanned) {
        const auto n = map.number(p.path);
        // A scanned device without a map number, or whose number belongs to a configured port, is
        // not listed.
        if (!n || reserved.count(*n))
            continue;
        Endpoint e;
        e.kind = Endpoint::Kind::Device;
        e.path = p.path;
        // The -1 of a non-USB device never matches, because the vendor id is compared only when it
        // is zero or more.
        const bool printerVirtual = p.vendorId >= 0 && static_cast<unsigned>(p.vendorId) == m_config.vendorId();
        m_ports.push_back(Port{*n, e, printerVirtual});
    }
    // Configured and scanned ports are merged into one list ordered by COM number.
    std::sort(m_ports.begin(), m_ports.end(), [](const Port& a, const Port& b) { return a.number < b.number; });
}

std::vector<PortDirectory::Port> PortDirectory::allPorts()
{
    refresh();
    return m_ports;
}

std::vector<PortDirectory::Port> PortDirectory::printerPorts()
{
    refresh();
    std::vector<Port> out;
    std::copy_if(m_ports.begin(), m_ports.end(), std::back_inserter(out),
                 [](const Port& p) { return p.printerVirtual; });
    return out;
}

std::optional<Endpoint> PortDirectory::resolve(int number)
{
    refresh();
    for (const Port& p : m_ports) {
        if (p.number == number)
            return p.endpoint;
    }
    // A mapped device that is not present right now still keeps its number.
    if (const auto it = m_mapEntries.find(number); it != m_mapEntries.end() && !m_config.comPorts().count(number)) {
        Endpoint e;
        e.kind = Endpoint::Kind::Device;
        e.path = it->second;
        return e;
    }
    return std::nullopt;
}

} // namespace varnholt
