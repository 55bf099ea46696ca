// The firmware package reader: names and lists of an ordinary package, the ELF rule,
// packages without files, and a table of hostile packages, each refused with its message
// before a single row reaches the transfer and without a byte written outside the staging
// folder. The staging folder itself: private, never left through a symbolic link.
#include "FirmwareNames.h"
#include "PackageReader.h"
#include "PackageTestSupport.h"
#include "ZipBytes.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

using firmware::PackageLimits;
using firmware::StagingFolder;
using firmware::UnpackResult;
using Status = UnpackResult::Status;
using namespace ziptest;

namespace {

// Gives "<missing>" when the file cannot be opened, so a comparison against the expected content
// fails visibly instead of matching an empty array.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

// Folder entries give no rows, and rows follow the order of the central directory. Local files
// keep the package path under the staging folder, while the ELF file's remote name becomes
// flash/tmp/ plus its base name.
TEST(PackageReader, UnpacksInCentralDirectoryOrderWithTargetNames)
{
    Sandbox box;
    // Split in two literals: "\x7FELF" would read E as a further hex digit of the escape.
    const std::string elf = "\x7F" "ELF main program";
    const QString package = box.write("p.zip", libzipPackage({{"version.ver", "1.02\n"},
                                                              {"app/", ""},
                                                              {"app/main.elf", elf},
                                                              {"fonts/", ""},
                                                              {"fonts/a.fnt", std::string(70000, 'f')}}));
    StagingFolder staging(box.stage());
    const UnpackResult r = firmware::unpackPackage(package, staging);
    ASSERT_EQ(r.status, Status::Ok) << r.message.toStdString() << r.detail.toStdString();
    EXPECT_EQ(r.remoteNames, QStringList({"version.ver", "flash/tmp/main.elf", "fonts/a.fnt"}));
    EXPECT_EQ(r.localFiles, QStringList({box.stage() + "/version.ver", box.stage() + "/app/main.elf",
                                         box.stage() + "/fonts/a.fnt"}));
    // 5 bytes for "1.02\n", the ELF, and 70000; folder entries add nothing.
    EXPECT_EQ(r.totalSize, qint64(5 + elf.size() + 70000));
    EXPECT_EQ(contentOf(r.localFiles[1]), QByteArray::fromStdString(elf));
    EXPECT_EQ(contentOf(r.localFiles[2]), QByteArray(70000, 'f'));
    // lstat, so the mode checked is the folder's own; 0700 keeps it private to the user.
    struct stat st{};
    ASSERT_EQ(::lstat(box.stage().toLocal8Bit().constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);

    // A second package: the staging folder is emptied first, so the total is the new files'.
    const QString second = box.write("q.zip", libzipPackage({{"b.bin", "12345"}}, false));
    // The staging folder is emptied first, so only b.bin is counted and the earlier main.elf is
    // gone.
    const UnpackResult again = firmware::unpackPackage(second, staging);
    ASSERT_EQ(again.status, Status::Ok);
    EXPECT_EQ(again.totalSize, 5);
    EXPECT_FALSE(QFile::exists(box.stage() + "/app/main.elf"));
}

TEST(PackageReader, ElfRuleLooksAtTheFileNameExtensionInAnyCase)
{
    Sandbox box;
    const QString package = box.write("p.zip", libzipPackage({{"app/MAIN.ELF", "a"},
                                                              {"x.elf.bak", "b"},
                                                              {"old.elf/readme.txt", "c"},
                                                              {"boot/loader.Elf", "d"}}));
    StagingFolder staging(box.stage());
    const UnpackResult r = firmware::unpackPackage(package, staging);
    ASSERT_EQ(r.status, Status::Ok) << r.message.toStdString();
    // Only the last extension counts, in any case. x.elf.bak and a folder named old.elf keep their
    // names, and renamed files keep their own case.
    EXPECT_EQ(r.remoteNames, QStringList({"flash/tmp/MAIN.ELF", "x.elf.bak", "old.elf/readme.txt", "flash/tmp/loader.Elf"}));
    // The mount decision uses the same rule as the rename.
    for (const QString &name : r.remoteNames)
        EXPECT_EQ(firmware::isElfName(name), name.startsWith("flash/tmp/")) << name.toStdString();
}

TEST(PackageReader, PackagesWithoutFilesGiveNoRows)
{
    struct Case
    {
        const char *what;
        std::string bytes;
    };
    // "empty ZIP" has only an end record. In the last case the MS-DOS folder attribute alone makes
    // "data" a folder.
    const Case cases[] = {
        {"not a ZIP", "This is a text file, not an archive.\n"},
        {"empty file", ""},
        {"empty ZIP", zipOf({})},
        {"folders only", zipOf({folder("fonts/"), folder("app/")})},
        {"folder flag on a name without slash", zipOf({folder("data")})},
    };
    for (const Case &c : cases) {
        Sandbox box;
        StagingFolder staging(box.stage());
        const UnpackResult r = firmware::unpackPackage(box.write("p.zip", c.bytes), staging);
        EXPECT_EQ(r.status, Status::NoFiles) << c.what << ": " << r.message.toStdString();
        // NoFiles carries no message, unlike the refusals below.
        EXPECT_TRUE(r.message.isEmpty()) << c.what;
        EXPECT_TRUE(r.localFiles.isEmpty() && r.remoteNames.isEmpty()) << c.what;
    }
}

TEST(PackageReader, MissingPackageGivesTheFileOpenMessage)
{
    Sandbox box;
    StagingFolder staging(box.stage());
    const QString path = box.root() + "/nowhere.zip";
    const UnpackResult r = firmware::unpackPackage(path, staging);
    EXPECT_EQ(r.status, Status::CannotOpen);
    // The message is the path in quotes followed by the system's error text.
    EXPECT_EQ(r.message, QStringLiteral("Cannot open file \"%1\". No such file or directory").arg(path));
}

TEST(PackageReader, HostilePackagesAreRefusedBeforeAnyRowAndNothingLandsOutside)
{
    const std::string small = "firmware data";
    // The upper 16 bits of externalAttributes hold the Unix mode: 0120777 has the symbolic-link
    // file type and 0010644 the FIFO type.
    RawEntry symlink = stored("link.bin", "../../../etc/passwd");
    symlink.externalAttributes = 0120777u << 16;
    RawEntry fifo = stored("fifo.bin", "");
    fifo.externalAttributes = 0010644u << 16;
    RawEntry encrypted = stored("secret.bin", small);
    // Bit 0 of the general-purpose flags marks an encrypted entry.
    encrypted.flags = 1;
    RawEntry bzip2 = stored("b.bin", small);
    bzip2.method = 12;
    RawEntry badCrc = deflated("a.bin", std::string(5000, 'x'));
    badCrc.crc ^= 1;
    RawEntry truncated = deflated("t.bin", std::string(20000, 'y') + "tail");
    // compressedSize shrinks with the data, so the headers still agree and the fault only shows
    // while inflating.
    truncated.data.resize(truncated.data.size() / 2);
    truncated.compressedSize = truncated.data.size();
    RawEntry hugeDeclared = stored("h.bin", small);
    // 3000000000 still fits the 32-bit field but is over the default limit of 134217728 bytes the
    // message names.
    hugeDeclared.size = 3000000000u;
    RawEntry shortStored = stored("s.bin", small);
    // 100000 bytes are declared while only the 13 bytes of "firmware data" are stored.
    shortStored.size = 100000;
    RawEntry garbageDeflate = stored("g.bin", std::string("\xFF\xFF\xFF\xFF garbage", 12));
    garbageDeflate.method = 8;
    RawEntry zip64Huge = stored("z.bin", small);
    zip64Huge.zip64 = true;
    // 2^40 cannot fit 32 bits, so only the ZIP64 extra field carries it.
    zip64Huge.size = std::uint64_t(1) << 40;

    struct Case
    {
        const char *what;
        std::string bytes;
        Status status;
        QString message; // a trailing '*' compares the beginning only
    };
    // The encrypted case puts a valid entry first and still expects no rows. Cutting at 3000 bytes
    // drops the central directory and end record, so the cut archive reads as NoFiles rather than
    // Damaged.
    const Case cases[] = {
        {"zip-slip ../", zipOf({stored("../evil.bin", small)}), Status::Refused, "Unsafe file name in the firmware package: ../evil.bin"},
        {"zip-slip inside", zipOf({stored("fonts/../../evil.bin", small)}), Status::Refused, "Unsafe file name in the firmware package: fonts/../../evil.bin"},
        {"zip-slip backslash", zipOf({stored("..\\evil.bin", small)}), Status::Refused, "Unsafe file name in the firmware package: ..\\evil.bin"},
        {"absolute path", zipOf({stored("/tmp/evil.bin", small)}), Status::Refused, "Unsafe file name in the firmware package: /tmp/evil.bin"},
        {"drive letter", zipOf({stored("C:/evil.bin", small)}), Status::Refused, "Unsafe file name in the firmware package: C:/evil.bin"},
        {"drive-relative", zipOf({stored("C:evil.bin", small)}), Status::Refused, "Unsafe file name in the firmware package: C:evil.bin"},
        {"empty level", zipOf({stored("fonts//a.fnt", small)}), Status::Refused, "Unsafe file name in the firmware package: fonts//a.fnt"},
        {"dot level", zipOf({stored("./a.fnt", small)}), Status::Refused, "Unsafe file name in the firmware package: ./a.fnt"},
        {"control byte", zipOf({stored("a\n.bin", small)}), Status::Refused, "Unsafe file name in the firmware package: a\\x0a.bin"},
        {"symbolic link", zipOf({symlink}), Status::Refused, "Symbolic link in the firmware package: link.bin"},
        {"named pipe", zipOf({fifo}), Status::Refused, "Special file in the firmware package: fifo.bin"},
        {"encrypted", zipOf({stored("ok.bin", small), encrypted}), Status::Refused, "Cannot process this file: secret.bin "},
        {"bzip2", zipOf({bzip2}), Status::Refused, "Cannot process this file: b.bin "},
        {"duplicate names", zipOf({stored("a.bin", small), stored("a.bin", small)}), Status::Refused, "Two files in the firmware package*"},
        {"names differing in case", zipOf({stored("a.bin", small), stored("A.BIN", small)}), Status::Refused, "Two files in the firmware package meet at the name A.BIN"},
        {"two ELF files for flash/tmp", zipOf({stored("a/main.elf", small), stored("b/main.elf", small)}), Status::Refused, "Two files in the firmware package meet at the name flash/tmp/main.elf"},
        {"file where a folder must go", zipOf({stored("fonts", small), stored("fonts/a.fnt", small)}), Status::Refused, "Two files in the firmware package meet at the name fonts"},
        {"huge declared size", zipOf({hugeDeclared}), Status::Refused, "The firmware package is too large: its files hold more than 134217728 bytes"},
        {"ZIP64 huge size", zipOf({zip64Huge}), Status::Refused, "The firmware package is too large: its files hold more than 134217728 bytes"},
        {"bad CRC", zipOf({badCrc}), Status::Damaged, "Damaged file in the firmware package (checksum mismatch): a.bin"},
        {"truncated deflate data", zipOf({truncated}), Status::Damaged, "*"},
        {"declared longer than stored", zipOf({shortStored}), Status::Damaged, "*"},
        {"corrupt deflate data", zipOf({garbageDeflate}), Status::Damaged, "Error"},
        {"cut archive", zipOf({stored("a.bin", std::string(4000, 'a'))}).substr(0, 3000), Status::NoFiles, ""},
    };
    for (const Case &c : cases) {
        Sandbox box;
        const QString package = box.write("p.zip", c.bytes);
        const QSet<QString> before = box.outside();
        StagingFolder staging(box.stage());
        const UnpackResult r = firmware::unpackPackage(package, staging);
        EXPECT_EQ(r.status, c.status) << c.what << ": " << r.message.toStdString() << r.detail.toStdString();
        // "*" alone requires only some message; "Error" is compared whole.
        if (c.message.endsWith('*'))
            EXPECT_TRUE(r.message.startsWith(c.message.chopped(1)) && !r.message.isEmpty()) << c.what << ": " << r.message.toStdString();
        else
            EXPECT_EQ(r.message, c.message) << c.what;
        // Refused or damaged, the lists stay empty, so no row reaches the transfer.
        EXPECT_TRUE(r.localFiles.isEmpty() && r.remoteNames.isEmpty()) << c.what;
        EXPECT_EQ(box.outside(), before) << c.what;
        // Checks the absolute-path case did not write to its target.
        EXPECT_FALSE(QFile::exists("/tmp/evil.bin")) << c.what;
    }
}

TEST(PackageReader, RefusalComesBeforeAnyFileIsWritten)
{
    // The first entry is fine; the third is refused: nothing at all is unpacked.
    Sandbox box;
    // The first two entries are valid; only the third, "../c.bin", is unsafe.
    const QString package = box.write("p.zip", zipOf({stored("a.bin", "aaa"), stored("b.bin", "bbb"), stored("../c.bin", "ccc")}));
    StagingFolder staging(box.stage());
    const UnpackResult r = firmware::unpackPackage(package, staging);
    EXPECT_EQ(r.status, Status::Refused);
    // An empty staging folder shows that every entry is checked before any file is written.
    EXPECT_TRUE(QDir(box.stage()).isEmpty());
}

TEST(PackageReader, LimitsOnTotalSizeAndFileCount)
{
    Sandbox box;
    // A deflate bomb: 8 MiB of zeros in a few KiB, against a 1 MiB cap.
    const QString bomb = box.write("bomb.zip", zipOf({deflated("zeros.bin", std::string(8 << 20, '\0'))}));
    StagingFolder staging(box.stage());
    PackageLimits limits;
    limits.maxTotalBytes = 1 << 20;
    limits.maxFiles = 2;
    // The message reports the cap in bytes, 1 << 20 = 1048576.
    UnpackResult r = firmware::unpackPackage(bomb, staging, limits);
    EXPECT_EQ(r.status, Status::Refused);
    EXPECT_EQ(r.message, "The firmware package is too large: its files hold more than 1048576 bytes");
    EXPECT_TRUE(QDir(box.stage()).isEmpty());

    const QString many = box.write("many.zip", zipOf({stored("a", "1"), stored("b", "2"), stored("c", "3")}));
    r = firmware::unpackPackage(many, staging, limits);
    // Three one-byte entries against maxFiles 2.
    EXPECT_EQ(r.message, "The firmware package holds more than 2 files");

    // Exactly at the cap is accepted.
    const QString full = box.write("full.zip", zipOf({deflated("a", std::string(1 << 19, 'a')), deflated("b", std::string(1 << 19, 'b'))}));
    // Two files of 1 << 19 bytes add up to exactly 1048576; only "more than" the cap is refused.
    r = firmware::unpackPackage(full, staging, limits);
    EXPECT_EQ(r.status, Status::Ok) << r.message.toStdString();
    EXPECT_EQ(r.totalSize, 1 << 20);
}

TEST(PackageReader, SmallZip64EntriesAreRead)
{
    Sandbox box;
    // A ZIP64 extra field with small sizes must read like an ordinary entry.
    RawEntry e = deflated("fonts/a.fnt", std::string(3000, 'q'));
    e.zip64 = true;
    StagingFolder staging(box.stage());
    const UnpackResult r = firmware::unpackPackage(box.write("p.zip", zipOf({e})), staging);
    ASSERT_EQ(r.status, Status::Ok) << r.message.toStdString() << r.detail.toStdString();
    EXPECT_EQ(contentOf(r.localFiles[0]), QByteArray(3000, 'q'));
}

TEST(StagingFolder, EmptyingNeverFollowsSymbolicLinks)
{
    Sandbox box;
    const QString outside = box.root() + "/keep";
    QDir().mkpath(outside + "/sub");
    QFile(outside + "/sub/precious.txt").open(QIODevice::WriteOnly);
    QDir().mkpath(box.stage() + "/deep");
    // One link to a folder outside, nested under deep/, and one link to a file outside at the top;
    // emptying must remove the links, not their targets.
    ASSERT_TRUE(QFile::link(outside, box.stage() + "/deep/link"));
    ASSERT_TRUE(QFile::link(outside + "/sub/precious.txt", box.stage() + "/file-link"));
    ::chmod(box.stage().toLocal8Bit().constData(), 0755);

    StagingFolder staging(box.stage());
    QString error;
    // prepare also sets the mode back from 0755 to 0700.
    ASSERT_TRUE(staging.prepare(&error)) << error.toStdString();
    EXPECT_TRUE(QDir(box.stage()).isEmpty());
    EXPECT_TRUE(QFile::exists(outside + "/sub/precious.txt"));
    struct stat st{};
    ASSERT_EQ(::lstat(box.stage().toLocal8Bit().constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
}

TEST(StagingFolder, ASymbolicLinkInItsPlaceIsRefused)
{
    Sandbox box;
    const QString elsewhere = box.root() + "/elsewhere";
    QDir().mkpath(elsewhere);
    QFile(elsewhere + "/precious.txt").open(QIODevice::WriteOnly);
    // The staging path itself is a link: the reader fails with LocalFailure and writes nothing
    // through it.
    ASSERT_TRUE(QFile::link(elsewhere, box.stage()));
    StagingFolder staging(box.stage());
    const UnpackResult r = firmware::unpackPackage(box.write("p.zip", zipOf({stored("a.bin", "a")})), staging);
    EXPECT_EQ(r.status, Status::LocalFailure);
    EXPECT_TRUE(r.message.contains("symbolic link")) << r.message.toStdString();
    EXPECT_TRUE(QFile::exists(elsewhere + "/precious.txt"));
    EXPECT_FALSE(QFile::exists(elsewhere + "/a.bin"));
}

TEST(StagingFolder, DefaultIsUnderTheUsersCacheFolder)
{
    // defaultPath uses XDG_CACHE_HOME when it is set and falls back to ~/.cache when it is unset.
    qputenv("XDG_CACHE_HOME", "/home/someone/.cache");
    EXPECT_EQ(StagingFolder::defaultPath(), "/home/someone/.cache/varnholt/Factory_temp");
    qunsetenv("XDG_CACHE_HOME");
    EXPECT_EQ(StagingFolder::defaultPath(), QDir::homePath() + "/.cache/varnholt/Factory_temp");
}
