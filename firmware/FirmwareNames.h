#pragma once

#include <QString>

#include <string_view>

namespace firmware {

// Longest target name the printer stores, in bytes.
inline constexpr int kMaxTargetNameBytes = 200;

// True when `path` (an archive entry path with "/" between levels) may be unpacked and
// sent: printable ASCII only, none of \ : * ? " < > |, not absolute, no empty, "." or ".."
// level, at most kMaxTargetNameBytes bytes. A drive letter ("C:") falls to the ':' rule.
bool isSafeEntryPath(std::string_view path);

// True when the file name (last level of `path`) has the extension ".elf", in any letter
// case. The same rule decides the rename into flash/tmp/ and the mount as boot file.
bool isElfName(const QString &path);

// The name under which the printer stores the file of an archive entry: the entry path, or
// "flash/tmp/" + the file name for ELF files.
QString targetName(const QString &entryPath);

} // namespace firmware
