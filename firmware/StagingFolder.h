#pragma once

#include <QString>
#include <QStringList>

namespace firmware {

// The local folder a firmware package is unpacked into. It is private to the user: a real
// folder (never a symbolic link), owned by the user, mode 0700, by default under the user's
// cache folder. Everything inside is reached through the folder's open descriptor with
// symbolic links never followed, so nothing outside it is read, written or removed.
class StagingFolder
{
public:
    // $XDG_CACHE_HOME/varnholt/Factory_temp, else ~/.cache/varnholt/Factory_temp.
    static QString defaultPath();

    explicit StagingFolder(QString path = defaultPath());
    ~StagingFolder();
    StagingFolder(const StagingFolder &) = delete;
    StagingFolder &operator=(const StagingFolder &) = delete;

    // Creates the folder when missing (mode 0700), checks it, and empties it: the files and
    // folders inside are removed; a symbolic link inside is removed itself, never followed.
    // False, with the reason in `error`, when the folder cannot be made private and empty.
    bool prepare(QString *error);

    // Descriptor of the folder, valid after a successful prepare(); -1 before.
    int descriptor() const { return m_fd; }
    QString path() const { return m_path; }

    // Sum of the sizes of the regular files under the folder, all levels, in 64 bits;
    // appends their full paths to `files` when given. Symbolic links are not followed.
    qint64 totalSize(QStringList *files = nullptr) const;

private:
    QString m_path;
    int m_fd = -1;
};

} // namespace firmware
