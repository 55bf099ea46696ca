/*
 * Builds the ordered folder search for the shipped files and resolves names against it. The
 * no-argument overloads take the current directory and the program's folder, and every lookup
 * recomputes the search.
 */
#include "core/DataFiles.h"

#include <QCoreApplication>
#include <QFileInfo>

#ifndef VARNHOLT_DATA_DIR_FROM_BIN
#define VARNHOLT_DATA_DIR_FROM_BIN "../share/varnholt-reza"
#endif

namespace DataFiles {

namespace {

bool holdsLanguageFile(const QString &folder)
{
    return !QDir(folder).entryList({QStringLiteral("*.vh")}, QDir::Files | QDir::Readable).isEmpty();
}

} // namespace

QStringList searchFolders(const QString &workingDir, const QString &programDir)
{
    // The working directory always comes first; both program-based folders are added only when
    // programDir is known.
    QStringList candidates{workingDir};
    if (!programDir.isEmpty())
        candidates << QDir(programDir).filePath(QStringLiteral(VARNHOLT_DATA_DIR_FROM_BIN));
    if (!programDir.isEmpty())
        candidates << programDir;

    QStringList folders;
    for (const QString &c : std::as_const(candidates)) {
        if (c.isEmpty())
            continue;
        // Cleaning before the duplicate check lets /a/bin/../share and /a/share count once.
        const QString clean = QDir::cleanPath(c);
        if (!folders.contains(clean))
            folders << clean;
    }
    return folders;
}

QStringList searchFolders()
{
    // Without an application object the program's folder is unknown, and only the working
    // directory is searched.
    const QString programDir =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    return searchFolders(QDir::currentPath(), programDir);
}

QString find(const QStringList &folders, const QString &name)
{
    if (name.isEmpty() || QDir::isAbsolutePath(name))
        return name;
    for (const QString &folder : folders) {
        const QString path = QDir(folder).filePath(name);
        if (QFileInfo(path).isFile())
            return path;
    }
    return name;
}

QString find(const QString &name)
{
    return find(searchFolders(), name);
}

QDir languageFolder(const QStringList &folders)
{
    for (const QString &folder : folders)
        if (holdsLanguageFile(folder))
            return QDir(folder);
    // An empty folder list falls back to the current directory.
    return folders.isEmpty() ? QDir::current() : QDir(folders.first());
}

QDir languageFolder()
{
    return languageFolder(searchFolders());
}

QString languageFile(const QString &name)
{
    // A name holding a slash is taken as already placed and returned unchanged.
    if (name.isEmpty() || QDir::isAbsolutePath(name) || name.contains(u'/'))
        return name;
    return languageFolder().filePath(name);
}

} // namespace DataFiles
