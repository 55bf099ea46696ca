#pragma once

#include <QDir>
#include <QString>
#include <QStringList>

// Where the utility finds the files it ships with: the language files (*.vh), the header
// picture and the icon. Folders are searched in this order:
//   1. the working directory (a folder with its own files still wins),
//   2. the installed data folder, found from the program's own place (bin/../share/varnholt-reza),
//      so an installed tree works wherever it was unpacked,
//   3. the folder the program itself sits in.
// The settings store and the library's configuration are not looked up here: they stay in
// the user's configuration folder.
namespace DataFiles {

// The folders of the search, in order, without duplicates. `workingDir` and `programDir`
// are absolute; an empty `programDir` leaves out the folders found from the program.
QStringList searchFolders(const QString &workingDir, const QString &programDir);

// The search for this process: the current directory and the program's folder.
QStringList searchFolders();

// The path of `name` in the first of `folders` that holds it as a file; `name` unchanged
// (read from the working directory) when none does or when it is absolute.
QString find(const QStringList &folders, const QString &name);
QString find(const QString &name);

// The first of `folders` that holds at least one language file; the working directory
// (the first folder) when none does. Languages are listed from it and loaded from it.
QDir languageFolder(const QStringList &folders);
QDir languageFolder();

// A language file named without a folder, in languageFolder(); other names unchanged.
QString languageFile(const QString &name);

} // namespace DataFiles
