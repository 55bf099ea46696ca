// The delivered language files against the keys the utility asks for: every key is in every
// file with a value, and no file carries a key the utility never asks for.
//
// The keys asked for are collected three ways: the literal keys of translate(...) calls in
// the sources, the caption table, and the keys that reach translate through a variable (the
// configuration report's tables, found by running the report with an empty table, and the
// list below, each entry of which must still be a literal of the sources).
#include "LanguageTable.h"
#include "commands/ConfigReport.h"
#include "pages/Captions.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// Keys handed to translate through a variable, by where they come from.
const char *const kIndirectKeys[] = {
    // Message box title and button captions (core/Mensagem)
    "&Yes", "&No", "&Cancel", "&&Abort", "&Repeat", "&Ignore", "A&ll", "&Help",
    // Failure texts (commands)
    "Possible causes: Printer is off, off-line or without paper",
    "Possible causes:  printer is off, off-line or without paper", "Communication Error",
    "Impossible to set the intensity", "Impossible to set the width", "Impossible to set the priority",
    "Problem in the printing of the text", "Problem in the feed", "Failed to perform a paper cut",
    "The value must be between 0 and 100", "Problem when executing buzzer",
    // Status texts: indicator, error line, drawer (commands/PrinterStatus)
    "Communication error", "Opened cover", "Without paper", "Cutter error", "Off", "High temperature",
    "Please, close the printer cover", "Please, put paper", "Please, put more paper",
    "Drawer opened", "Drawer closed",
    // Status page indicator texts (pages/TfrmInfo)
    "Off-Line",
    // Network board fields and wireless set-up problems (netboard, dialogs)
    "IP", "Netmask", "Gateway", "Port", "Choose the access mode.", "Choose the security.", "Choose the channel.",
    "The network name (SSID) must have at most 32 characters, without accents outside Latin-1.",
    "The pass phrase does not fit the chosen security (WEP64: 5 characters or 10 hexadecimal digits; "
    "WEP128: 13 or 26; WPA/WPA2: 8 to 63 characters or 64 hexadecimal digits).",
    // The cut-adjust button's captions (commands/CutAdjust)
    "Apply", "Test",
};

// Keys the files carry for features whose code is being written: the files keep them so
// their translations are not lost. Once the feature asks for a key, drop it from here.
const char *const kAwaitedKeys[] = {
    "A firmware must be loaded before updating!", "Communication problem", "Execution  Error",
    "Execution error", "File does not exists", "File not found", "Invalid parameter",
    "It is not possible to add more logos", "No image loaded", "No logo loaded", "No logo selected for printing",
    "Problem in the printing", "Problem when setting in motion drawer", "Read Error", "Read error",
    "The files have more than", "The number can not be higher then", "The printer needs to be restarted.",
    "kb, Remove one or more files.",
};

const char *const kFiles[] = {"en.vh", "ptbr.vh", "es.vh", "cn.vh"};

QString sourceText()
{
    QString all;
    for (const char *area : {"app", "pages", "dialogs", "core", "commands", "netboard", "toolkit", "firmware", "i18n"}) {
        QDirIterator it(QStringLiteral(VARNHOLT_SOURCE_DIR "/") + QLatin1String(area), {"*.cpp", "*.h"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (f.open(QIODevice::ReadOnly))
                all += QString::fromUtf8(f.readAll()) + u'\n';
        }
    }
    return all;
}

QString unescape(QString literal)
{
    literal.replace(QLatin1String("\\\""), QLatin1String("\""));
    literal.replace(QLatin1String("\\\\"), QLatin1String("\\"));
    return literal;
}

// The keys a run of `work` asks of an empty table (the missing-key channel names each).
QStringList *g_asked = nullptr;
void collect(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    if (g_asked && context.category && QLatin1String(context.category) == QLatin1String("varnholt.i18n.missing"))
        g_asked->append(message);
}

template <class F>
QStringList askedBy(F work)
{
    QStringList asked;
    QLoggingCategory::setFilterRules(QStringLiteral("varnholt.i18n.missing=true"));
    LanguageTable::instance().load(QStringLiteral("/nonexistent/empty.vh"));
    g_asked = &asked;
    const auto previous = qInstallMessageHandler(collect);
    work();
    qInstallMessageHandler(previous);
    g_asked = nullptr;
    LanguageTable::instance().reset();
    return asked;
}

QSet<QString> askedKeys()
{
    QSet<QString> keys;
    const QString source = sourceText();
    static const QRegularExpression call(
        QStringLiteral(R"(translate\(\s*(?:QStringLiteral|QLatin1String|QString::fromLatin1|u)?\(?\s*"((?:[^"\\]|\\.)*)\")"));
    for (auto it = call.globalMatch(source); it.hasNext();)
        keys.insert(unescape(it.next().captured(1)));
    for (const QString &k : Captions::keys())
        keys.insert(k);
    for (const char *k : kIndirectKeys) {
        const QString key = QString::fromUtf8(k);
        QString literal = key;
        literal.replace(u'"', QLatin1String("\\\""));
        EXPECT_TRUE(source.contains(u'"' + literal + u'"')) << "no longer in the sources: " << k;
        keys.insert(key);
    }
    const QStringList report = askedBy([] {
        for (int position = 0; position < 34; ++position)
            for (int value = 0; value < 256; ++value) {
                QByteArray reply(34, '\0');
                reply[position] = char(value);
                ConfigReport::report(reply);
            }
    });
    for (const QString &k : report)
        keys.insert(k);
    return keys;
}

struct LanguageFile
{
    QStringList keys; // in file order, duplicates kept
    QHash<QString, QString> values;
};

LanguageFile readFile(const QString &name)
{
    LanguageFile file;
    QFile f(QStringLiteral(VARNHOLT_LANG_DIR "/") + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(name);
    for (QByteArray line : f.readAll().split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        const qsizetype eq = line.indexOf('=');
        if (eq < 0)
            continue;
        const QString key = QString::fromUtf8(line.left(eq));
        file.keys << key;
        file.values.insert(key, QString::fromUtf8(line.mid(eq + 1)));
    }
    return file;
}

} // namespace

TEST(LanguageFiles, everyKeyAskedIsInEveryFileAndNoFileHasOthers)
{
    const QSet<QString> asked = askedKeys();
    ASSERT_GT(asked.size(), 200);
    QSet<QString> allowed = asked;
    allowed.insert(QStringLiteral("ThisLanguageName"));
    for (const char *k : kAwaitedKeys)
        allowed.insert(QString::fromUtf8(k));

    for (const char *name : kFiles) {
        const LanguageFile file = readFile(QString::fromLatin1(name));
        QSet<QString> seen;
        for (const QString &k : file.keys) {
            EXPECT_FALSE(seen.contains(k)) << name << ": key given twice: " << qPrintable(k);
            seen.insert(k);
            EXPECT_TRUE(allowed.contains(k)) << name << ": key never asked for: " << qPrintable(k);
        }
        for (const QString &k : asked) {
            EXPECT_TRUE(file.values.contains(k)) << name << ": missing key: " << qPrintable(k);
            EXPECT_FALSE(file.values.value(k).isEmpty()) << name << ": empty value: " << qPrintable(k);
        }
        EXPECT_FALSE(file.values.value(QStringLiteral("ThisLanguageName")).isEmpty()) << name;
    }
    // Each file names its language differently.
    QSet<QString> names;
    for (const char *name : kFiles)
        names.insert(readFile(QString::fromLatin1(name)).values.value(QStringLiteral("ThisLanguageName")));
    EXPECT_EQ(names.size(), int(std::size(kFiles)));
    EXPECT_EQ(readFile("cn.vh").values.value("ThisLanguageName"), QStringLiteral("简体中文"));
}
