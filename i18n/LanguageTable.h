#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The one language table of the program: the lines of the active language file, in file
// order, and whether the table has been created. Keys are the program's English texts.
class LanguageTable
{
public:
    static LanguageTable &instance();

    // Replaces the table's content with the lines of `fileName` (found through the locator
    // when one is set; otherwise relative paths are taken from the working directory). A
    // missing or unreadable file leaves the table empty.
    void load(const QString &fileName);
    // Display text for an English key: the value of the first line whose key matches
    // without regard to case; the key itself when no line matches or the value is empty.
    QString translate(const QString &key);

    bool created() const { return m_created; }
    // Turns a language file's name into the path it is read from; the program sets one so
    // that installed language files are found from any working directory.
    using Locator = QString (*)(const QString &fileName);
    void setLocator(Locator locator) { m_locator = locator; }
    // For tests: forget the table as if it had never been created.
    void reset();

private:
    bool m_created = false;
    QList<QByteArray> m_lines;
    Locator m_locator = nullptr;
};

// translate(text): the display text of an English text in the active language.
QString translate(const QString &key);
// Load language (file name): replaces the active table.
void loadLanguage(const QString &fileName);
