#pragma once

#include "StagingFolder.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace firmware {

// Bounds on what one package may unpack to. The defaults are far above any firmware the
// printers take (their flash holds a few MiB) and keep a hostile archive from filling the
// disk: at most 128 MiB in all and 1024 files.
struct PackageLimits
{
    qint64 maxTotalBytes = qint64(128) * 1024 * 1024;
    int maxFiles = 1024;
};

struct UnpackResult
{
    enum class Status {
        Ok,
        CannotOpen,   // the package file cannot be opened; nothing was unpacked
        NoFiles,      // not a ZIP archive, or no file entries (the update reports "Execution error")
        Refused,      // an entry the update does not take (method, encryption, name, link, size, ...)
        Damaged,      // an entry's data is corrupt, shorter or longer than declared, or fails its CRC
        LocalFailure, // the staging folder cannot be prepared or written
    };

    Status status = Status::NoFiles;
    // For the operator's error box, as written (empty for Ok and NoFiles).
    QString message;
    // Why a package gave NoFiles (for logs); empty otherwise.
    QString detail;
    // Row i: the local path of the i-th file entry under the staging folder, and the name
    // the printer stores it under (the entry path, or flash/tmp/<name> for ELF files).
    QStringList localFiles;
    QStringList remoteNames;
    // Sum of the sizes of the files under the staging folder after unpacking (it includes
    // version.ver, which is not sent). Always within the range of a signed 32-bit value.
    qint64 totalSize = 0;

    bool ok() const { return status == Status::Ok; }
};

// Unpacks a firmware package (a ZIP archive) into the staging folder, which is emptied
// first. Entries are taken in central-directory order; folder entries are skipped. Every
// entry is checked before anything is written: names that are unsafe (see isSafeEntryPath)
// or would meet another file's target, symbolic links and other special files, encryption,
// a method other than stored or deflate, and the declared sizes against `limits`. Data is
// then streamed to its file with its length and CRC-32 checked. On any failure the lists
// are empty, so nothing of the package reaches the printer.
UnpackResult unpackPackage(const QString &packagePath, StagingFolder &staging, const PackageLimits &limits = {});

// The same for a package held in memory (used by the fuzzing target).
UnpackResult unpackPackageData(const QByteArray &package, StagingFolder &staging, const PackageLimits &limits = {});

} // namespace firmware
