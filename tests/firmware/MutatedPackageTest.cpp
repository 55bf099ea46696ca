// Mutated packages through the reader: bit flips, overwritten bytes, cuts and inserted
// bytes applied to valid packages (a fixed seed, so a failure repeats). Whatever the
// reader makes of them, it stays within the staging folder and its answer is coherent.
#include "PackageReader.h"
#include "PackageTestSupport.h"
#include "ZipBytes.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <random>

using firmware::StagingFolder;
using firmware::UnpackResult;

TEST(MutatedPackages, ReaderStaysInsideAndAnswersCoherently)
{
    using namespace ziptest;
    const std::vector<std::string> seeds = {
        libzipPackage({{"version.ver", "1.02"}, {"app/", ""}, {"app/main.elf", std::string(3000, 'e')}, {"fonts/a.fnt", "abc"}}),
        libzipPackage({{"a.bin", std::string(2000, 'a')}}, false),
        zipOf({stored("x/y.bin", "hello"), deflated("z.elf", std::string(1000, 'z'))}),
    };
    Sandbox box;
    StagingFolder staging(box.stage());
    firmware::PackageLimits limits;
    limits.maxTotalBytes = 1 << 20;
    std::mt19937 random(20240601);
    int accepted = 0;
    for (int round = 0; round < 1500; ++round) {
        std::string bytes = seeds[std::size_t(round) % seeds.size()];
        const int edits = 1 + int(random() % 4);
        for (int e = 0; e < edits && !bytes.empty(); ++e) {
            const std::size_t at = random() % bytes.size();
            switch (random() % 4) {
            case 0:
                bytes[at] = char(bytes[at] ^ (1 << (random() % 8)));
                break;
            case 1:
                bytes[at] = char(random());
                break;
            case 2:
                bytes.resize(at);
                break;
            default:
                bytes.insert(at, std::string(1 + random() % 8, char(random())));
                break;
            }
        }
        const QSet<QString> before = box.outside();
        const UnpackResult r = firmware::unpackPackageData(QByteArray::fromStdString(bytes), staging, limits);
        ASSERT_EQ(box.outside(), before) << "round " << round;
        ASSERT_EQ(r.localFiles.size(), r.remoteNames.size()) << "round " << round;
        if (!r.ok()) {
            ASSERT_TRUE(r.localFiles.isEmpty()) << "round " << round;
            continue;
        }
        ++accepted;
        ASSERT_FALSE(r.localFiles.isEmpty());
        qint64 sum = 0;
        for (const QString &path : r.localFiles) {
            ASSERT_TRUE(path.startsWith(box.stage() + '/')) << path.toStdString();
            const QFileInfo info(path);
            ASSERT_TRUE(info.isFile() && !info.isSymLink()) << path.toStdString();
            sum += info.size();
        }
        ASSERT_EQ(sum, r.totalSize) << "round " << round;
        ASSERT_LE(r.totalSize, limits.maxTotalBytes);
    }
    // Most mutations break a package; some must still come through whole.
    EXPECT_GT(accepted, 0);
}
