/*
 * Prepares and inspects the private folder a firmware package is unpacked into. prepare() must
 * succeed before the folder is used: it creates the folder, checks it and empties it, then keeps
 * its descriptor in m_fd, which descriptor() and totalSize() rely on. Every removal and walk below
 * works relative to an open folder descriptor, using fstatat and unlinkat with AT_SYMLINK_NOFOLLOW
 * and openat with O_NOFOLLOW, so a symbolic link inside is handled as an entry and never entered.
 */
#include "StagingFolder.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace firmware {

namespace {

// Deeper trees than this are not walked (the reader never makes one).
constexpr int kMaxDepth = 64;

// Lists the names in a folder except "." and "..". fdopendir takes over the descriptor it is given
// and closedir closes it, so a duplicate is used and the caller's descriptor stays open.
std::vector<std::string> entriesOf(int dirFd)
{
    std::vector<std::string> names;
    const int copy = ::dup(dirFd);
    if (copy < 0)
        return names;
    DIR *dir = ::fdopendir(copy);
    if (!dir) {
        ::close(copy);
        return names;
    }
    ::rewinddir(dir);
    while (const dirent *e = ::readdir(dir)) {
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
            names.emplace_back(e->d_name);
    }
    ::closedir(dir);
    return names;
}

// Removes everything inside dirFd; false when something stayed.
bool emptyFolder(int dirFd, int depth)
{
    bool all = true;
    for (const std::string &name : entriesOf(dirFd)) {
        struct stat st{};
        // An entry that vanished or cannot be stat'ed is skipped and does not count as a failure.
        if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISDIR(st.st_mode)) {
            const int sub = ::openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            // A subfolder deeper than kMaxDepth is left alone and reported as not removed.
            if (sub < 0 || depth >= kMaxDepth) {
                if (sub >= 0)
                    ::close(sub);
                all = false;
                continue;
            }
            ::fchmod(sub, 0700); // a read-only folder inside would keep its files
            // The recursion runs before the && so it is never skipped once a failure has been
            // seen; if anything stays inside, the rmdir below fails too.
            all = emptyFolder(sub, depth + 1) && all;
            ::close(sub);
            if (::unlinkat(dirFd, name.c_str(), AT_REMOVEDIR) != 0)
                all = false;
        } else if (::unlinkat(dirFd, name.c_str(), 0) != 0) {
            all = false;
        }
    }
    return all;
}

// Adds up the regular files under dirFd, building each full path from `path`. Folders deeper than
// kMaxDepth are skipped without counting; links and special files add nothing.
qint64 sizeOf(int dirFd, const QString &path, QStringList *files, int depth)
{
    qint64 total = 0;
    for (const std::string &name : entriesOf(dirFd)) {
        struct stat st{};
        if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        const QString full = path + QLatin1Char('/') + QString::fromLocal8Bit(name.c_str());
        if (S_ISREG(st.st_mode)) {
            total += qint64(st.st_size);
            if (files)
                files->append(full);
        } else if (S_ISDIR(st.st_mode) && depth < kMaxDepth) {
            const int sub = ::openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub >= 0) {
                total += sizeOf(sub, full, files, depth + 1);
                ::close(sub);
            }
        }
    }
    return total;
}

} // namespace

QString StagingFolder::defaultPath()
{
    QString base = qEnvironmentVariable("XDG_CACHE_HOME");
    // A relative XDG_CACHE_HOME is ignored, as the XDG base-directory rules require.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.cache");
    return base + QStringLiteral("/varnholt/Factory_temp");
}

StagingFolder::StagingFolder(QString path)
    : m_path(QDir::cleanPath(std::move(path)))
{
}

StagingFolder::~StagingFolder()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool StagingFolder::prepare(QString *error)
{
    auto failed = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    // Closing the old descriptor first means a failed prepare leaves descriptor() at -1.
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    const QString parent = QFileInfo(m_path).path();
    // Only the parent is made with mkpath, under the usual umask; the staging folder itself is
    // made below with mode 0700.
    if (!QDir().mkpath(parent))
        return failed(QStringLiteral("Cannot create the folder %1").arg(parent));
    const QByteArray local = QFile::encodeName(m_path);
    // EEXIST is accepted here because the open below rejects anything that is not a real folder:
    // O_DIRECTORY refuses a file and O_NOFOLLOW a symbolic link.
    if (::mkdir(local.constData(), 0700) != 0 && errno != EEXIST)
        return failed(QStringLiteral("Cannot create the folder %1: %2").arg(m_path, QString::fromLocal8Bit(std::strerror(errno))));
    const int fd = ::open(local.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return failed(QStringLiteral("The staging folder %1 is not a folder (or is a symbolic link)").arg(m_path));
    struct stat st{};
    if (::fstat(fd, &st) != 0 || st.st_uid != ::geteuid()) {
        ::close(fd);
        return failed(QStringLiteral("The staging folder %1 belongs to another user").arg(m_path));
    }
    // chmod is called only when the permission bits, including setuid, setgid and sticky, are not
    // exactly 0700.
    if ((st.st_mode & 07777) != 0700 && ::fchmod(fd, 0700) != 0) {
        ::close(fd);
        return failed(QStringLiteral("Cannot make the staging folder %1 private").arg(m_path));
    }
    if (!emptyFolder(fd, 0)) {
        ::close(fd);
        return failed(QStringLiteral("Cannot empty the staging folder %1").arg(m_path));
    }
    m_fd = fd;
    return true;
}

qint64 StagingFolder::totalSize(QStringList *files) const
{
    if (m_fd < 0)
        return 0;
    return sizeOf(m_fd, m_path, files, 0);
}

} // namespace firmware
