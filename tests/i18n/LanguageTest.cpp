/*
 * These tests cover the translation table and the language list. Each fixture test runs in its own
 * temporary folder, made current, with the table reset, so the files written there are exactly
 * what translate, loadLanguage and descobrirIdiomas see. The tests pin the lookup rules, show that
 * loading a missing file empties the table, and check how files are named in the list, with
 * English always present. They also check how selecionarIdioma maps a stored file name to a
 * position in the list. A last test checks the delivered language files themselves.
 */
#include "Idiomas.h"
#include "LanguageTable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// ASSERT_TRUE in a void helper only returns from the helper, not from the test. The file is closed
// when `f` goes out of scope, so the content is on disk before the caller reads it.
void escrever(const QString &caminho, const QByteArray &conteudo)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
}

// Runs each test in an empty folder of its own, with the table as at program start.
class LanguageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_pasta.isValid());
        // The current folder is process-wide, so it is saved here and restored in TearDown.
        m_anterior = QDir::currentPath();
        QDir::setCurrent(m_pasta.path());
        // Resetting keeps a table loaded by an earlier test from answering here.
        LanguageTable::instance().reset();
    }
    void TearDown() override
    {
        QDir::setCurrent(m_anterior);
        // Resetting again keeps tests outside this fixture from seeing a table loaded from this
        // folder.
        LanguageTable::instance().reset();
    }
    QString caminho(const QString &nome) const { return m_pasta.filePath(nome); }

    // QTemporaryDir deletes the folder when the fixture is destroyed, which is after TearDown has
    // restored the previous current folder.
    QTemporaryDir m_pasta;
    QString m_anterior;
};

TEST_F(LanguageTest, WithoutLanguageFileEveryTextShowsAsWritten)
{
    EXPECT_EQ(translate("Apply"), "Apply");
    EXPECT_EQ(translate("The port "), "The port ");
    // The test expects the table to count as created once translate has run, even though no file
    // was found.
    EXPECT_TRUE(LanguageTable::instance().created());
}

TEST_F(LanguageTest, FirstTranslationLoadsEnglishFile)
{
    // There is no loadLanguage call here, so the test expects the first translate to read en.vh
    // from the current folder by itself.
    escrever(caminho("en.vh"), "Apply=Apply now\n");
    EXPECT_EQ(translate("Apply"), "Apply now");
}

TEST_F(LanguageTest, LookupRules)
{
    // The lines end in CRLF, and the expected values carry no '\r', so the carriage return is
    // dropped before the value is taken. The last line ends in LF alone.
    escrever(caminho("pt.vh"),
             "ThisLanguageName=Português\r\n"
             "Apply =wrong\r\n"              // key with a trailing blank is another key
             "apply=Aplicar\r\n"             // case is ignored
             "Apply=second\r\n"              // the first matching line wins
             "Empty=\r\n"                    // empty value: the key shows
             "no equals sign here\r\n"
             "A=b=c\r\n"                     // everything after the first '=' is the value
             "Sobre=Ação\n");
    loadLanguage("pt.vh");
    EXPECT_EQ(translate("Apply"), "Aplicar");
    EXPECT_EQ(translate("APPLY"), "Aplicar");
    // "Apply " finds its own line, which shows that keys are not trimmed.
    EXPECT_EQ(translate("Apply "), "wrong");
    EXPECT_EQ(translate("Empty"), "Empty");
    // A line without '=' is not an entry, so the key comes back unchanged.
    EXPECT_EQ(translate("no equals sign here"), "no equals sign here");
    EXPECT_EQ(translate("A"), "b=c");
    EXPECT_EQ(translate("Sobre"), QString::fromUtf8("Ação"));
}

TEST_F(LanguageTest, LoadingAMissingFileEmptiesTheTable)
{
    escrever(caminho("pt.vh"), "Apply=Aplicar\n");
    loadLanguage("pt.vh");
    ASSERT_EQ(translate("Apply"), "Aplicar");
    // A failed load leaves the table empty rather than keeping the previous file's entries.
    loadLanguage("gone.vh");
    EXPECT_EQ(translate("Apply"), "Apply");
}

TEST_F(LanguageTest, ListWithoutFilesHoldsOnlyEnglish)
{
    // Even with no files in the folder, the list holds a single English entry for en.vh.
    const QList<Idioma> lista = descobrirIdiomas(QDir::current());
    ASSERT_EQ(lista.size(), 1);
    EXPECT_EQ(lista[0], (Idioma{"English", "en.vh"}));
    // Here "empty" stands for nothing stored, and it selects position 0, where the English entry
    // sits in this list.
    EXPECT_EQ(selecionarIdioma(lista, "empty"), 0);
}

TEST_F(LanguageTest, ListNamesFilesByTheirOwnNameOrFileName)
{
    escrever(caminho("de.vh"), "Apply=Anwenden\nThisLanguageName=Deutsch\n");
    escrever(caminho("ptbr.vh"), QString::fromUtf8("ThisLanguageName=Português\r\n").toUtf8());
    escrever(caminho("xx.vh"), "Apply=?\n");
    escrever(caminho("notes.txt"), "ThisLanguageName=Not a language\n");
    const QList<Idioma> lista = descobrirIdiomas(QDir::current());
    // The expected list is in this order: the file with ThisLanguageName keeps its own name, xx.vh
    // has none and is listed under its file name, notes.txt is not a .vh file and is left out, and
    // English comes last.
    const QList<Idioma> esperado = {{"Deutsch", "de.vh"},
                                    {QString::fromUtf8("Português"), "ptbr.vh"},
                                    {"xx.vh", "xx.vh"},
                                    {"English", "en.vh"}};
    EXPECT_EQ(lista, esperado);
}

TEST_F(LanguageTest, EnglishFileIsNotListedTwice)
{
    // An en.vh file takes the place of the built-in English entry, and its display name is kept
    // exactly as the file spells it.
    escrever(caminho("en.vh"), "ThisLanguageName=english\n");
    const QList<Idioma> lista = descobrirIdiomas(QDir::current());
    ASSERT_EQ(lista.size(), 1);
    EXPECT_EQ(lista[0].nome, "english");
}

TEST_F(LanguageTest, SelectionOfTheStoredLanguage)
{
    const QList<Idioma> lista = {{"Deutsch", "de.vh"}, {"English", "en.vh"}, {"Español", "es.vh"}};
    struct Caso { const char *guardado; int posicao; };
    // Stored names that match no entry fall back to 1, the position of en.vh in this list. For
    // example, "ES.VH" does not select "es.vh", because the comparison is exact.
    const Caso casos[] = {
        {"es.vh", 2},
        {"de.vh", 0},
        {"empty", 1},    // nothing stored
        {"gone.vh", 1},  // the stored file is no longer there
        {"ES.VH", 1},    // file names compare exactly
    };
    for (const Caso &c : casos)
        EXPECT_EQ(selecionarIdioma(lista, c.guardado), c.posicao) << c.guardado;
}

// The delivered language files: UTF-8, one entry per line, their own names, and the
// Portuguese and Spanish files carry every key of the English one.
TEST(LanguageFiles, DeliveredFilesAreComplete)
{
    const QDir pasta(QStringLiteral(VARNHOLT_LANG_DIR));
    auto chaves = [&](const QString &nome) {
        QFile f(pasta.filePath(nome));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nome.toStdString();
        const QByteArray conteudo = f.readAll();
        // These three bytes are the UTF-8 byte-order mark, which the delivered files must not
        // start with.
        EXPECT_FALSE(conteudo.startsWith("\xEF\xBB\xBF")) << "byte-order mark in " << nome.toStdString();
        QStringList lista;
        // SkipEmptyParts drops blank lines and the empty piece after a final newline, so only
        // entries are checked.
        for (const QString &linha : QString::fromUtf8(conteudo).split(u'\n', Qt::SkipEmptyParts)) {
            const qsizetype eq = linha.indexOf(u'=');
            // eq > 0 requires a non-empty key, and the next check requires at least one character
            // after the '='.
            EXPECT_GT(eq, 0) << linha.toStdString();
            EXPECT_GT(linha.size(), eq + 1) << "empty value: " << linha.toStdString();
            lista << linha.left(eq);
        }
        return lista;
    };
    const QStringList en = chaves("en.vh");
    // The key lists are compared in order, so the Portuguese and Spanish files must have the
    // English keys in the same sequence as well as the same set.
    EXPECT_EQ(chaves("ptbr.vh"), en);
    EXPECT_EQ(chaves("es.vh"), en);
    EXPECT_TRUE(en.contains("USB Initialization Port Error."));

    const QList<Idioma> lista = descobrirIdiomas(pasta);
    EXPECT_TRUE(lista.contains(Idioma{QString::fromUtf8("Português"), "ptbr.vh"}));
    EXPECT_TRUE(lista.contains(Idioma{QString::fromUtf8("Español"), "es.vh"}));
    EXPECT_TRUE(lista.contains(Idioma{"English", "en.vh"}));
}

} // namespace
