// The settings file format and the store: every kind of value round-trips exactly, damaged
// files keep what can be read and a copy aside, and saves replace the file whole.
#include "RegistryFile.h"
#include "SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using RegistryFile::Data;
using RegistryFile::ExpandText;
using RegistryFile::Value;

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

const QByteArray kHeader = "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Varnholt\\RX5500Reza]\r\n";

} // namespace

// Every value kind, and the texts that need care, come back exactly through a saved file
// and a fresh store reading it.
TEST(SettingsStore, everyValueKindRoundTrips)
{
    const QList<Value> values = {
        {"BitmapAltura", Data(QStringLiteral("100"))},
        {"Empty", Data(QString())},
        {"ImpressaoMemo", Data(QStringLiteral("first line\r\nsecond \"quoted\" line\r\n\r\nlast"))},
        {"Backslashes", Data(QStringLiteral("C:\\temp\\\"x\"\\"))},
        {"NonAscii", Data(QStringLiteral("Impressão — 打印 ✓ €"))},
        {"Tab", Data(QStringLiteral("a\tb"))},
        {"Name with \"quotes\" and \\", Data(QStringLiteral("="))},
        {"Expand", Data(ExpandText{QStringLiteral("%TEMP%\\x")})},
        {"Comunicacao", Data(qint32(5))},
        {"Minus", Data(qint32(-1))},
        {"Min", Data(qint32(INT32_MIN))},
        {"Max", Data(qint32(INT32_MAX))},
        {"Blob", Data(QByteArray("\x00\x01\xff\r\n", 5))},
        {"EmptyBlob", Data(QByteArray())},
        {"LongBlob", Data(QByteArray(300, '\xab'))},
        {"LongMemo", Data(QString(400, QChar(u'x')) + QStringLiteral("\r\n") + QString(300, QChar(u'ç')))},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sub/folder/RX5500Reza.reg"));
    {
        SettingsStore store(path);
        EXPECT_FALSE(store.keyExists());
        for (const Value &v : values)
            store.set(v.name, v.data);
        ASSERT_TRUE(store.save());
        EXPECT_TRUE(store.keyExists());
    }
    const QByteArray bytes = readAll(path);
    ASSERT_TRUE(bytes.startsWith(kHeader)) << bytes.constData();
    EXPECT_TRUE(bytes.contains("\"Minus\"=dword:ffffffff\r\n"));
    EXPECT_TRUE(bytes.contains("\"Comunicacao\"=dword:00000005\r\n"));
    EXPECT_TRUE(bytes.contains("\"Backslashes\"=\"C:\\\\temp\\\\\\\"x\\\"\\\\\"\r\n"));

    SettingsStore again(path);
    EXPECT_TRUE(again.keyExists());
    EXPECT_TRUE(again.loadProblems().isEmpty()) << again.loadProblems().join('\n').toStdString();
    EXPECT_EQ(again.values(), values);
    EXPECT_EQ(again.integer("minus"), -1); // names compare without regard to case
    EXPECT_EQ(again.text("Expand"), QStringLiteral("%TEMP%\\x"));
    EXPECT_EQ(again.text("Comunicacao"), std::nullopt); // a wrong kind is missing
    EXPECT_EQ(again.integer("Missing"), std::nullopt);
    EXPECT_EQ(again.binary("Blob"), QByteArray("\x00\x01\xff\r\n", 5));
}

// A write keeps the other values and their order, replaces the value of the same name, and
// puts a new name last.
TEST(SettingsStore, writeKeepsOtherValuesAndOrder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("s.reg");
    writeAll(path, kHeader + "\"A\"=\"1\"\r\n\"LanguageFile\"=\"ptbr.vh\"\r\n\"B\"=dword:00000002\r\n");
    SettingsStore store(path);
    ASSERT_TRUE(store.write("languagefile", QStringLiteral("cn.vh")));
    ASSERT_TRUE(store.write("C", qint32(3)));
    SettingsStore again(path);
    const QList<Value> expected = {{"A", Data(QStringLiteral("1"))},
                                   {"LanguageFile", Data(QStringLiteral("cn.vh"))},
                                   {"B", Data(qint32(2))},
                                   {"C", Data(qint32(3))}};
    EXPECT_EQ(again.values(), expected);
    // Only the settings file is in the folder: the temporary file was renamed over it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"s.reg"});
}

// Damaged files: every readable entry is kept, the rest skipped and noted; a copy of the
// original is kept aside; a file with nothing readable goes aside and the store is empty.
TEST(SettingsStore, damagedFilesKeepWhatCanBeRead)
{
    const struct
    {
        const char *what;
        QByteArray bytes;
        QList<Value> kept;
        bool keyExists;
        bool originalStays; // copied aside (true) or moved aside (false)
    } cases[] = {
        {"one broken dword among good values",
         kHeader + "\"A\"=\"x\"\r\n\"B\"=dword:zz\r\n\"C\"=dword:00000007\r\n",
         {{"A", Data(QStringLiteral("x"))}, {"C", Data(qint32(7))}}, true, true},
        {"cut in the middle of a line",
         kHeader + "\"A\"=\"x\"\r\n\"Memo\"=hex(1):41,42,4", {{"A", Data(QStringLiteral("x"))}}, true, true},
        {"unterminated text, nine-digit dword, odd hex, nameless line",
         kHeader + "\"A\"=\"x\r\n\"B\"=dword:000000001\r\n\"C\"=hex:1\r\nnoise\r\n\"D\"=\"ok\"\r\n",
         {{"D", Data(QStringLiteral("ok"))}}, true, true},
        {"header lost, values still readable under the key",
         "[HKEY_LOCAL_MACHINE\\Software\\Varnholt\\RX5500Reza]\r\n\"A\"=dword:00000001\r\n",
         {{"A", Data(qint32(1))}}, true, true},
        {"values of another key are not ours",
         "REGEDIT4\r\n[HKEY_CURRENT_USER\\Other]\r\n\"A\"=\"x\"\r\n", {}, false, false},
        {"binary garbage", QByteArray("\x00\xff\xfe garbage \x01\x02\n\n\"", 17), {}, false, false},
        {"empty file", QByteArray(), {}, false, false},
    };
    for (const auto &c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath("s.reg");
        writeAll(path, c.bytes);
        SettingsStore store(path);
        EXPECT_EQ(store.values(), c.kept) << c.what;
        EXPECT_EQ(store.keyExists(), c.keyExists) << c.what;
        EXPECT_FALSE(store.loadProblems().isEmpty()) << c.what;
        ASSERT_EQ(store.keptAside(), path + ".damaged") << c.what;
        EXPECT_EQ(readAll(store.keptAside()), c.bytes) << c.what;
        EXPECT_EQ(QFile::exists(path), c.originalStays) << c.what;
        // The next save writes a sound file with what was kept, and a second damaged load
        // does not overwrite the first copy.
        ASSERT_TRUE(store.write("Z", qint32(1))) << c.what;
        SettingsStore again(path);
        EXPECT_TRUE(again.loadProblems().isEmpty()) << c.what;
        EXPECT_EQ(again.values().size(), c.kept.size() + 1) << c.what;
        writeAll(path, "junk");
        SettingsStore third(path);
        EXPECT_EQ(third.keptAside(), path + ".damaged-2") << c.what;
    }
}

// Lines the export writes that are no damage: blank lines, comments, LF-only endings, a
// byte-order mark, lower-case hex, wrapped hex lists, a name given twice (the last wins).
TEST(SettingsStore, readsTheExportsOwnVariations)
{
    const QByteArray bytes = "\xEF\xBB\xBFREGEDIT4\n\n; comment\n[hkey_local_machine\\software\\varnholt\\rx5500reza]\n"
                             "\"A\"=dword:FFFFFFFE\n"
                             "\"B\"=hex:01,02,\\\n  03,04\n"
                             "\"A\"=dword:a\n";
    const RegistryFile::Parsed p = RegistryFile::parse(bytes);
    EXPECT_TRUE(p.headerOk);
    EXPECT_TRUE(p.problems.isEmpty()) << p.problems.join('\n').toStdString();
    const QList<Value> expected = {{"A", Data(qint32(10))}, {"B", Data(QByteArray("\x01\x02\x03\x04"))}};
    EXPECT_EQ(p.values, expected);
}

// A folder that cannot hold the file: the write reports failure and keeps the value for the run.
TEST(SettingsStore, unwritableFolderIsReportedNotFatal)
{
    QTemporaryDir dir;
    writeAll(dir.filePath("file"), "x");
    SettingsStore store(dir.filePath("file/inside/s.reg"));
    EXPECT_FALSE(store.write("LanguageFile", QStringLiteral("en.vh")));
    EXPECT_EQ(store.text("LanguageFile"), QStringLiteral("en.vh"));
}

// The typed write of the whole-window save: each kind, the stored kind for kind 0, and what
// it refuses.
TEST(SettingsStore, gravarValorWritesEachKind)
{
    QTemporaryDir dir;
    SettingsStore store(dir.filePath("s.reg"));
    ASSERT_TRUE(store.write("Old", qint32(4)));
    const struct
    {
        const char *name;
        int kind;
        QString value;
        std::optional<Data> stored; // nullopt: refused, nothing written
    } cases[] = {
        {"Text", 1, "COM12", Data(QStringLiteral("COM12"))},
        {"Expand", 2, "%X%", Data(ExpandText{QStringLiteral("%X%")})},
        {"Int", 3, "-1", Data(qint32(-1))},
        {"Dword", 3, "4294967295", Data(qint32(-1))},
        {"Binary", 4, "ab", Data(QByteArray("ab"))},
        {"Old", 0, "7", Data(qint32(7))},
        {"New", 0, "7", Data(QStringLiteral("7"))},
        {"NotANumber", 3, "x1", std::nullopt},
        {"TooBig", 3, "4294967296", std::nullopt},
        {"BadKind", 5, "1", std::nullopt},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(store.gravarValor(c.name, c.kind, c.value), c.stored.has_value()) << c.name;
        SettingsStore disk(store.filePath());
        EXPECT_EQ(disk.lerValor(c.name), c.stored) << c.name;
    }
    EXPECT_TRUE(store.chaveExiste());
}
