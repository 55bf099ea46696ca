/*
 * Keeps the active language file's lines and looks up English keys in them on each call.
 * translate() loads "en.vh" on first use when no table exists yet.
 */
#include "LanguageTable.h"

#include <QFile>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcMissingKeys, "varnholt.i18n.missing")

LanguageTable &LanguageTable::instance()
{
    static LanguageTable table;
    return table;
}

void LanguageTable::load(const QString &fileName)
{
    // The table counts as created even when the file cannot be opened, so translate() does not
    // retry and every lookup returns its key.
    m_created = true;
    m_lines.clear();
    QFile file(m_locator ? m_locator(fileName) : fileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray all = file.readAll();
    // Lines end in LF or CR LF; the lines are kept undecoded until a lookup.
    for (QByteArray line : all.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        m_lines.append(line);
    }
    // A file ending in a newline splits into a last empty piece, which is dropped.
    if (!m_lines.isEmpty() && m_lines.last().isEmpty())
        m_lines.removeLast();
}

QString LanguageTable::translate(const QString &key)
{
    if (!m_created)
        load(QStringLiteral("en.vh"));
    for (const QByteArray &line : std::as_const(m_lines)) {
        const int eq = line.indexOf('=');
        if (eq < 0)
            continue;
        const QString lineKey = QString::fromUtf8(line.left(eq));
        if (lineKey.compare(key, Qt::CaseInsensitive) != 0)
            continue;
        const QString value = QString::fromUtf8(line.mid(eq + 1));
        if (!value.isEmpty())
            return value;
        // A matching key with an empty value ends the search, so a later line for the same key is
        // never used.
        break;
    }
    qCDebug(lcMissingKeys).noquote() << key;
    return key;
}

void LanguageTable::reset()
{
    m_created = false;
    m_lines.clear();
}

QString translate(const QString &key)
{
    return LanguageTable::instance().translate(key);
}

void loadLanguage(const QString &fileName)
{
    LanguageTable::instance().load(fileName);
}
