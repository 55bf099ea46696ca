#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace varnholt {

// The persistent map between COM numbers and serial device paths. A device keeps its
// number for good, also while it is unplugged, so "COM3" means the same adapter after a
// reboot. Stored as "COMn = /dev/..." lines; a missing or damaged file starts a new map.
class ComPortMap
{
public:
    explicit ComPortMap(std::string filePath);

    void load();
    // Writes the map atomically (temporary file, then rename). False when it cannot.
    bool save() const;
    // Gives each device that has no number yet the lowest free number that is not in
    // reserved. Devices are numbered in the order given. True when the map changed.
    bool assign(const std::vector<std::string>& devices, const std::set<int>& reserved);

    std::optional<std::string> device(int number) const;
    std::optional<int> number(const std::string& device) const;
    const std::map<int, std::string>& entries() const { return m_entries; }

    // ttyS before ttyUSB before ttyACM before anything else, then by the number at the end.
    static void sortDevices(std::vector<std::string>& devices);

private:
    std::string m_filePath;
    std::map<int, std::string> m_entries;
};

} // namespace varnholt
