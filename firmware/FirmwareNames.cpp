/*
 * Checks archive entry paths before they are unpacked and maps each entry to the name the printer
 * stores it under, moving ELF files by extension into flash/tmp/.
 */
#include "FirmwareNames.h"

namespace firmware {

bool isSafeEntryPath(std::string_view path)
{
    if (path.empty() || path.size() > std::size_t(kMaxTargetNameBytes) || path.front() == '/')
        return false;
    for (const char c : path) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u > 0x7E)
            return false;
        if (std::string_view("\\:*?\"<>|").find(c) != std::string_view::npos)
            return false;
    }
    // Levels are split at '/' and checked one by one: "a//b", "a/", "./a" and "a/../b" each hold
    // an empty, "." or ".." level and fail.
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = path.find('/', start);
        const std::string_view level = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (level.empty() || level == "." || level == "..")
            return false;
        if (slash == std::string_view::npos)
            return true;
        start = slash + 1;
    }
}

bool isElfName(const QString &path)
{
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    // More than four characters are needed, so a bare ".elf" is not an ELF name.
    return name.size() > 4 && name.endsWith(QLatin1String(".elf"), Qt::CaseInsensitive);
}

QString targetName(const QString &entryPath)
{
    if (!isElfName(entryPath))
        return entryPath;
    // Folders are dropped: "boot/app.elf" becomes "flash/tmp/app.elf".
    return QStringLiteral("flash/tmp/") + entryPath.mid(entryPath.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace firmware
