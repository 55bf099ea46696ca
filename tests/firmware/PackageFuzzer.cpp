// libFuzzer target: any bytes as a firmware package. The reader must stay within bounds
// and within its staging folder, and an accepted package must be coherent.
#include "PackageReader.h"

#include <QDir>
#include <QFileInfo>

#include <cstdlib>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Created once per process with mkdtemp and shared by every input; each call builds a
    // StagingFolder at root/stage under it.
    static const QString root = [] {
        char pattern[] = "/tmp/varnholt-package-fuzz-XXXXXX";
        return QString::fromLocal8Bit(::mkdtemp(pattern));
    }();
    firmware::StagingFolder staging(root + QStringLiteral("/stage"));
    firmware::PackageLimits limits;
    limits.maxTotalBytes = 1 << 20;
    const firmware::UnpackResult r = firmware::unpackPackageData(
        QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), staging, limits);
    // Any broken rule calls __builtin_trap so the fuzzer records the input that caused it.
    if (r.localFiles.size() != r.remoteNames.size())
        __builtin_trap();
    if (r.ok()) {
        qint64 sum = 0;
        for (const QString &path : r.localFiles) {
            if (!path.startsWith(staging.path() + QLatin1Char('/')))
                __builtin_trap();
            sum += QFileInfo(path).size();
        }
        // The sizes on disk must add up to totalSize, which must stay within the 1 MiB cap set
        // above.
        if (sum != r.totalSize || r.totalSize > limits.maxTotalBytes)
            __builtin_trap();
    } else if (!r.localFiles.isEmpty()) {
        __builtin_trap();
    }
    // Hidden entries included, root may hold nothing but "stage"; anything else means the reader
    // wrote beside the staging folder.
    if (QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden) != QStringList{QStringLiteral("stage")})
        __builtin_trap();
    return 0;
}
