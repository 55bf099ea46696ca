// Mutated settings files through the parser and the store (fixed seed, so a failure
// repeats): bit flips, overwritten bytes, cuts and inserted bytes applied to a sound file.
// The parser never fails, every value it returns is one a sound file can hold, and a save of
// whatever the store kept reads back without a single problem.
#include "RegistryFile.h"
#include "SettingsStore.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

using RegistryFile::Data;

TEST(MutatedSettings, parserAndStoreStaySound)
{
    const QList<RegistryFile::Value> sound = {
        {"BitmapAltura", Data(QStringLiteral("100"))},
        {"ImpressaoMemo", Data(QStringLiteral("a\r\n\"b\"\\ çã 打印"))},
        {"Comunicacao", Data(qint32(-1))},
        {"Blob", Data(QByteArray("\x00\x10\xff", 3))},
        {"Expand", Data(RegistryFile::ExpandText{QStringLiteral("%X%")})},
        {"Long", Data(QByteArray(120, 'z'))},
    };
    const std::string seed = RegistryFile::serialize(sound).toStdString();
    std::mt19937 random(20261213);
    QTemporaryDir dir;
    for (int round = 0; round < 3000; ++round) {
        std::string bytes = seed;
        const int edits = 1 + int(random() % 4);
        for (int e = 0; e < edits && !bytes.empty(); ++e) {
            const std::size_t at = random() % bytes.size();
            switch (random() % 4) {
            case 0: bytes[at] = char(bytes[at] ^ (1 << (random() % 8))); break;
            case 1: bytes[at] = char(random()); break;
            case 2: bytes.resize(at); break;
            default: bytes.insert(at, std::string(1 + random() % 8, "\"\\=,:\r\n\x00x"[random() % 10])); break;
            }
        }
        const QByteArray input = QByteArray::fromStdString(bytes);
        const RegistryFile::Parsed p = RegistryFile::parse(input);
        ASSERT_LE(p.values.size(), sound.size() + 8) << "round " << round;
        // What was kept survives a save and a fresh load unchanged.
        const RegistryFile::Parsed again = RegistryFile::parse(RegistryFile::serialize(p.values));
        ASSERT_TRUE(again.problems.isEmpty()) << "round " << round;
        ASSERT_EQ(again.values, p.values) << "round " << round;
        if (round % 50 == 0) {
            const QString path = dir.filePath(QStringLiteral("s%1.reg").arg(round));
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(input);
            f.close();
            SettingsStore store(path);
            ASSERT_EQ(store.values(), p.values) << "round " << round;
            ASSERT_EQ(store.loadProblems().isEmpty(), !p.damaged()) << "round " << round;
        }
    }
}
