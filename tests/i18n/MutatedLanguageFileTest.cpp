// Mutated language files through the table (fixed seed, so a failure repeats): bit flips,
// overwritten bytes, cuts and inserted bytes applied to a delivered file. Every lookup
// finds the first line of its key (any case) or returns the key itself, and the display
// name is read without fault.
#include "Idiomas.h"
#include "LanguageTable.h"

#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

TEST(MutatedLanguageFiles, lookupsStaySound)
{
    QLoggingCategory::setFilterRules(QStringLiteral("varnholt.i18n.missing=false"));
    QFile source(QStringLiteral(VARNHOLT_LANG_DIR "/cn.vh"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const std::string seed = source.readAll().toStdString();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("m.vh"));
    std::mt19937 random(1213);
    for (int round = 0; round < 400; ++round) {
        std::string bytes = seed;
        const int edits = 1 + int(random() % 6);
        for (int e = 0; e < edits && !bytes.empty(); ++e) {
            const std::size_t at = random() % bytes.size();
            switch (random() % 4) {
            case 0: bytes[at] = char(bytes[at] ^ (1 << (random() % 8))); break;
            case 1: bytes[at] = char(random()); break;
            case 2: bytes.resize(at); break;
            default: bytes.insert(at, std::string(1 + random() % 8, "=\r\n\x00\xe4\xff"[random() % 6])); break;
            }
        }
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes.data(), qint64(bytes.size()));
        f.close();
        LanguageTable::instance().load(path);
        // The first line whose key is "apply" in any case gives the text; none, or an empty
        // value, gives the key.
        QString expected = QStringLiteral("Apply");
        for (QByteArray line : QByteArray::fromStdString(bytes).split('\n')) {
            if (line.endsWith('\r'))
                line.chop(1);
            const qsizetype eq = line.indexOf('=');
            if (eq < 0 || QString::fromUtf8(line.left(eq)).compare(QLatin1String("apply"), Qt::CaseInsensitive) != 0)
                continue;
            if (eq + 1 < line.size())
                expected = QString::fromUtf8(line.mid(eq + 1));
            break;
        }
        ASSERT_EQ(translate(QStringLiteral("Apply")), expected) << "round " << round;
        ASSERT_FALSE(translate(QStringLiteral("Print")).isEmpty()) << "round " << round;
        nomeDoIdioma(QByteArray::fromStdString(bytes));
    }
    LanguageTable::instance().reset();
}
