/*
 * Keeps the link between COM numbers and serial device paths in a text file. load reads the file
 * into m_entries, assign gives numbers to devices that have none, and save writes the whole map
 * back through a temporary file and a rename. assign skips devices already in the map, so load
 * must run before it if existing numbers are to stay. sortDevices puts a device list into a stable
 * order before it is numbered.
 */
#include "ComPortMap.h"
#include "SmallFile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace varnholt {

namespace {

constexpr std::size_t kMaxFileSize = 256 * 1024;
// Highest COM number that load accepts and assign hands out.
constexpr int kMaxNumber = 255;

std::string trim(const std::string& s)
{
    return std::string(trimBlanks(s));
}

// Tries to create each ancestor and then the directory itself, ignoring failures such as an
// existing directory: "/a/b" tries "/a", then "/a/b". Starting at 1 avoids an empty path for a
// leading slash.
void makeDirectories(const std::string& dir)
{
    for (std::size_t pos = 1; pos <= dir.size(); ++pos) {
        if (pos == dir.size() || dir[pos] == '/')
            ::mkdir(dir.substr(0, pos).c_str(), 0755);
    }
}

} // namespace

ComPortMap::ComPortMap(std::string filePath) : m_filePath(std::move(filePath)) {}

// Starts from an empty map, so an unreadable or empty file leaves it empty. Blank lines, comments,
// lines without '=', keys other than COMn and paths that are not absolute are skipped without
// notice.
void ComPortMap::load()
{
    m_entries.clear();
    const std::string text = readSmallRegularFile(m_filePath, kMaxFileSize);

    std::set<std::string> seen;
    std::size_t start = 0;
    while (start < text.size()) {
        auto eol = text.find('\n', start);
        if (eol == std::string::npos)
            eol = text.size();
        const std::string line = trim(text.substr(start, eol - start));
        start = eol + 1;
        const auto eq = line.find('=');
        if (line.empty() || line[0] == '#' || eq == std::string::npos)
            continue;
        const std::string key = trim(line.substr(0, eq));
        const std::string path = trim(line.substr(eq + 1));
        // Only the prefixes "COM" and "com" are accepted, not mixed case, and at least one
        // character must follow them.
        if (key.size() < 4 || (key.compare(0, 3, "COM") != 0 && key.compare(0, 3, "com") != 0) || path.empty()
            || path[0] != '/')
            continue;
        int n = 0;
        const auto [end, ec] = std::from_chars(key.data() + 3, key.data() + key.size(), n);
        // The rest of the key must be a whole number from 1 to 255: "COM07" gives 7, while "COM3a"
        // and "COM0" are skipped.
        if (ec != std::errc() || end != key.data() + key.size() || n < 1 || n > kMaxNumber)
            continue;
        // The first line wins for both a number and a path, so neither appears twice in the map.
        if (m_entries.count(n) || seen.count(path))
            continue;
        m_entries[n] = path;
        seen.insert(path);
    }
}

bool ComPortMap::save() const
{
    const auto slash = m_filePath.rfind('/');
    if (slash != std::string::npos && slash > 0)
        makeDirectories(m_filePath.substr(0, slash));
    // The temporary file sits beside the target and carries the process id, so the rename replaces
    // the map in one step.
    const std::string tmp = m_filePath + ".tmp." + std::to_string(::getpid());
    FILE* f = std::fopen(tmp.c_str(), "w");
    if (!f)
        return false;
    std::fputs("# COM numbers of serial ports, kept so that each device keeps its number.\n", f);
    for (const auto& [n, path] : m_entries)
        std::fprintf(f, "COM%d = %s\n", n, path.c_str());
    // The data are flushed and synced before the rename, so the replacement is complete. On any
    // failure the temporary file is removed and the old map stays as it was.
    const bool ok = std::fflush(f) == 0 && ::fsync(::fileno(f)) == 0;
    std::fclose(f);
    if (!ok || std::rename(tmp.c_str(), m_filePath.c_str()) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

bool ComPortMap::assign(const std::vector<std::string>& devices, const std::set<int>& reserved)
{
    bool changed = false;
    for (const std::string& device : devices) {
        // A device that already has a number keeps it.
        if (number(device))
            continue;
        int n = 1;
        // Lowest free number: with 1 and 3 taken and 2 reserved, the next new device gets 4.
        while (n <= kMaxNumber && (m_entries.count(n) || reserved.count(n)))
            ++n;
        // Once all 255 numbers are used, the remaining devices stay unnumbered.
        if (n > kMaxNumber)
            break;
        m_entries[n] = device;
        changed = true;
    }
    return changed;
}

std::optional<std::string> ComPortMap::device(int n) const
{
    const auto it = m_entries.find(n);
    if (it == m_entries.end())
        return std::nullopt;
    return it->second;
}

std::optional<int> ComPortMap::number(const std::string& device) const
{
    for (const auto& [n, path] : m_entries) {
        if (path == device)
            return n;
    }
    return std::nullopt;
}

void ComPortMap::sortDevices(std::vector<std::string>& devices)
{
    // Sort key: stem rank, stem, trailing number, then the full path to break ties.
    // "/dev/ttyUSB10" gives (1, "ttyUSB", 10, ...), so ttyUSB2 sorts before ttyUSB10.
    auto key = [](const std::string& path) {
        const auto slash = path.rfind('/');
        const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
        std::size_t digits = base.size();
        while (digits > 0 && std::isdigit(static_cast<unsigned char>(base[digits - 1])))
            --digits;
        const std::string stem = base.substr(0, digits);
        const int rank = stem == "ttyS" ? 0 : stem == "ttyUSB" ? 1 : stem == "ttyACM" ? 2 : 3;
        long index = -1;
        // At most eight trailing digits are parsed, which keeps stol within range. A name with no
        // trailing number, or a longer one, gets -1 and sorts first within its stem.
        if (digits < base.size() && base.size() - digits < 9)
            index = std::stol(base.substr(digits));
        return std::make_tuple(rank, stem, index, path);
    };
    std::sort(devices.begin(), devices.end(),
              [&](const std::string& a, const std::string& b) { return key(a) < key(b); });
}

} // namespace varnholt
