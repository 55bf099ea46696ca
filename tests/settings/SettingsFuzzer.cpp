// libFuzzer target: any bytes through the settings parser; what it keeps must survive a
// save and a second parse unchanged.
#include "RegistryFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const RegistryFile::Parsed p =
        RegistryFile::parse(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    const RegistryFile::Parsed again = RegistryFile::parse(RegistryFile::serialize(p.values));
    if (!again.problems.isEmpty() || again.values != p.values)
        std::abort();
    return 0;
}
