// Where the utility finds its language files and pictures: the working directory first, then
// the installed data folder (found from the program's bin folder), then beside the program.
#include "core/DataFiles.h"
#include "LanguageTable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class DataFilesTest : public ::testing::Test
{
protected:
    // An installed tree (prefix/bin, prefix/share/varnholt-reza) and an unrelated working folder.
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        QDir(m_root.path()).mkpath(QStringLiteral("usr/bin"));
        QDir(m_root.path()).mkpath(QStringLiteral("usr/share/varnholt-reza"));
        QDir(m_root.path()).mkpath(QStringLiteral("home"));
        m_bin = m_root.filePath(QStringLiteral("usr/bin"));
        m_data = m_root.filePath(QStringLiteral("usr/share/varnholt-reza"));
        m_work = m_root.filePath(QStringLiteral("home"));
    }
    void TearDown() override { LanguageTable::instance().setLocator(nullptr); LanguageTable::instance().reset(); }

    static void write(const QString &path, const QByteArray &content = "x")
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QStringList folders() const { return DataFiles::searchFolders(m_work, m_bin); }

    QTemporaryDir m_root;
    QString m_bin, m_data, m_work;
};

TEST_F(DataFilesTest, SearchOrderIsWorkingFolderThenInstalledDataThenProgramFolder)
{
    EXPECT_EQ(folders(), (QStringList{m_work, m_data, m_bin}));
    // Without a program folder only the working directory is searched; a working directory
    // that is the program's folder is searched once.
    EXPECT_EQ(DataFiles::searchFolders(m_work, {}), QStringList{m_work});
    EXPECT_EQ(DataFiles::searchFolders(m_bin, m_bin), (QStringList{m_bin, m_data}));
}

TEST_F(DataFilesTest, EachFileComesFromTheFirstFolderThatHoldsIt)
{
    write(m_bin + "/varnholt.ico");
    write(m_data + "/varnholt.ico");
    write(m_data + "/varnholtrx5500.jpg");
    write(m_work + "/varnholtrx5500.jpg");
    write(m_bin + "/only-beside.txt");
    QDir(m_work).mkdir(QStringLiteral("folder.ico"));  // a folder of that name is not the file

    struct Case { const char *name; QString expected; };
    const Case cases[] = {
        {"varnholtrx5500.jpg", m_work + "/varnholtrx5500.jpg"},
        {"varnholt.ico", m_data + "/varnholt.ico"},
        {"only-beside.txt", m_bin + "/only-beside.txt"},
        // Found nowhere: the bare name, so the error names the working directory's file.
        {"missing.jpg", "missing.jpg"},
        {"folder.ico", "folder.ico"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DataFiles::find(folders(), QString::fromLatin1(c.name)), c.expected) << c.name;
    EXPECT_EQ(DataFiles::find(folders(), m_data + "/x.jpg"), m_data + "/x.jpg");  // absolute: kept
}

TEST_F(DataFilesTest, LanguagesComeFromTheFirstFolderWithAnyLanguageFile)
{
    // Nothing anywhere: the working directory, as before installing.
    EXPECT_EQ(DataFiles::languageFolder(folders()).path(), m_work);

    write(m_data + "/en.vh");
    write(m_data + "/es.vh");
    write(m_bin + "/ptbr.vh");
    EXPECT_EQ(DataFiles::languageFolder(folders()).path(), m_data);

    // A working folder with its own language files wins as a whole: the installed ones are
    // not mixed into its list.
    write(m_work + "/de.vh");
    EXPECT_EQ(DataFiles::languageFolder(folders()).path(), m_work);
}

QStringList g_folders;

TEST_F(DataFilesTest, InstalledLanguageIsLoadedFromAnUnrelatedWorkingDirectory)
{
    write(m_data + "/es.vh", "Apply=Aplicar\n");
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(m_work));
    // The program's locator over this tree: the bare names the language list holds are read
    // from the language folder.
    g_folders = folders();
    LanguageTable::instance().setLocator(
        [](const QString &name) { return DataFiles::languageFolder(g_folders).filePath(name); });
    loadLanguage(QStringLiteral("es.vh"));
    EXPECT_EQ(translate(QStringLiteral("Apply")), QStringLiteral("Aplicar"));

    // Without a locator a bare name is read from the working directory only.
    LanguageTable::instance().setLocator(nullptr);
    loadLanguage(QStringLiteral("es.vh"));
    EXPECT_EQ(translate(QStringLiteral("Apply")), QStringLiteral("Apply"));
    QDir::setCurrent(before);

    // Names with a folder are not redirected.
    EXPECT_EQ(DataFiles::languageFile(m_data + "/es.vh"), m_data + "/es.vh");
    EXPECT_EQ(DataFiles::languageFile(QStringLiteral("sub/es.vh")), QStringLiteral("sub/es.vh"));
}

} // namespace
