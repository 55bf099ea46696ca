// libFuzzer target: any bytes as a language file, through the table load, lookups and the
// display-name reader.
#include "Idiomas.h"
#include "LanguageTable.h"

#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The folder is static, so one temporary directory serves every run, and each input overwrites
    // the same file in it.
    static QTemporaryDir dir;
    // The lambda runs once, at the first call, and turns off the missing-key category so that the
    // lookups below do not log every key they fail to find.
    static const bool quiet = [] {
        QLoggingCategory::setFilterRules(QStringLiteral("varnholt.i18n.missing=false"));
        return true;
    }();
    (void)quiet;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString path = dir.filePath(QStringLiteral("fuzz.vh"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return 0;
        // The file is closed when `f` leaves this block, so the bytes are on disk before the table
        // loads them.
        f.write(bytes);
    }
    LanguageTable::instance().load(path);
    for (const char *key : {"Apply", "ThisLanguageName", "", "=", "of"})
        translate(QString::fromLatin1(key));
    // A key is looked up only when at least one byte comes before the first '='. For example, the
    // input "Apply=x" also looks up "Apply", a key taken from the file itself.
    const qsizetype eq = bytes.indexOf('=');
    if (eq > 0)
        translate(QString::fromUtf8(bytes.left(eq)));
    nomeDoIdioma(bytes);
    return 0;
}
