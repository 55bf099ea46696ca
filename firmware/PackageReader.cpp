/*
 * Unpacks a ZIP firmware package into a staging folder and lists each file with the name the
 * printer stores it under. unpackPackage and unpackPackageData open the archive from a file or
 * from memory, and unpackSource opens it with consistency checks. unpackArchive then runs
 * checkEntries over every entry before extract writes anything; that pass refuses unsafe names,
 * links, special files, unknown methods, clashing names, and too many or too large files. extract
 * streams each entry in 64 KiB chunks into a new file beneath the staging descriptor, recomputing
 * the length and CRC-32 as it goes. A failure ends the run with an UnpackResult whose status tells
 * damaged, refused, local, unopenable and empty packages apart.
 */
#include "PackageReader.h"

#include "FirmwareNames.h"

#include <QFile>
#include <QSet>

#include <zip.h>
#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace firmware {

namespace {

using Status = UnpackResult::Status;

// Size of the one read buffer shared by all entries of a run.
constexpr std::size_t kChunk = 64 * 1024;
// DOS directory attribute bit in an entry's external attributes.
constexpr unsigned kDosFolder = 0x10;

struct Entry
{
    // Position of the entry in the archive, used again by extract to open its data.
    zip_uint64_t index = 0;
    QString path;   // archive path, "/" between levels
    QString target; // name in the printer
    // Size and CRC-32 as the archive declares them; extract compares the data actually read
    // against both.
    zip_uint64_t size = 0;
    zip_uint32_t crc = 0;
};

// zip_discard closes the archive without writing anything back, which fits an archive opened
// read-only.
struct ArchiveCloser
{
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
struct FileCloser
{
    void operator()(zip_file_t *file) const { zip_fclose(file); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;
using ArchiveFile = std::unique_ptr<zip_file_t, FileCloser>;

// Owns one file descriptor and closes it when destroyed, -1 meaning none; copying is deleted so
// the descriptor is closed only once.
class Descriptor
{
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

UnpackResult failure(Status status, const QString &message)
{
    UnpackResult result;
    result.status = status;
    result.message = message;
    return result;
}

// Empty or unreadable packages get status NoFiles, with their explanation in detail rather than
// message.
UnpackResult noFiles(const QString &detail)
{
    UnpackResult result;
    result.status = Status::NoFiles;
    result.detail = detail;
    return result;
}

// An entry path as the operator may read it: bytes outside printable ASCII as \xNN.
QString shown(const char *raw)
{
    // Example: the raw bytes 'a' and 0x01 give a\x01, with lower-case hex digits.
    QString text;
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(raw); *p; ++p) {
        if (*p >= 0x20 && *p < 0x7F)
            text += QLatin1Char(char(*p));
        else
            text += QStringLiteral("\\x%1").arg(*p, 2, 16, QLatin1Char('0'));
    }
    return text;
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString damaged(const QString &path, const char *why)
{
    return QStringLiteral("Damaged file in the firmware package (%1): %2").arg(QLatin1String(why), path);
}

// Every level of `path` above the file, each as a lower-case key.
QStringList foldersOf(const QString &path)
{
    QStringList folders;
    for (qsizetype at = path.indexOf(QLatin1Char('/')); at > 0; at = path.indexOf(QLatin1Char('/'), at + 1))
        folders.append(path.left(at).toLower());
    return folders;
}

// Names meet when they are equal without regard to case (the printer's file system may not
// tell case apart), or when one is a file and the other needs a folder of that name.
class NameSpace
{
public:
    // The name (or a folder of it) that meets an earlier one, or an empty text.
    QString add(const QString &path)
    {
        // Example: after "Lib/x.so", both "lib/X.so" (same key) and a file "lib" (an existing
        // folder) meet. After a file "lib", "lib/x.so" meets at "lib", returned in the new path's
        // own case.
        const QString key = path.toLower();
        if (m_files.contains(key) || m_folders.contains(key))
            return path;
        for (const QString &folder : foldersOf(path)) {
            if (m_files.contains(folder))
                return path.left(folder.size());
        }
        // Only a path that meets nothing is recorded, together with all its folders.
        m_files.insert(key);
        for (const QString &folder : foldersOf(path))
            m_folders.insert(folder);
        return {};
    }

private:
    QSet<QString> m_files;
    QSet<QString> m_folders;
};

// Opens (creating when missing) the folders above `path` under dirFd; the descriptor of the
// last one, or -1. Symbolic links are never followed.
int openParent(int dirFd, const QString &path)
{
    // dup leaves the caller's descriptor open, because the descriptor of each level is closed once
    // the next one is open.
    int current = ::dup(dirFd);
    const QStringList levels = path.split(QLatin1Char('/'));
    // Every level but the last, the file name, is a folder. A failed openat makes current -1 and
    // ends the loop. A path without '/' gives a copy of dirFd.
    for (qsizetype i = 0; i + 1 < levels.size() && current >= 0; ++i) {
        const QByteArray level = levels.at(i).toLatin1();
        // An existing folder is accepted; O_NOFOLLOW then makes openat fail when that name is a
        // symbolic link.
        if (::mkdirat(current, level.constData(), 0700) != 0 && errno != EEXIST) {
            ::close(current);
            return -1;
        }
        const int next = ::openat(current, level.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ::close(current);
        current = next;
    }
    return current;
}

bool writeAll(int fd, const char *data, std::size_t size)
{
    // Retries interrupted writes and carries on after short ones. A write of 0 bytes counts as
    // failure, so the loop cannot spin.
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

// Checks every entry before anything is written; fills `entries` with the file entries.
std::optional<UnpackResult> checkEntries(zip_t *archive, const PackageLimits &limits, std::vector<Entry> &entries)
{
    // locals checks archive paths as they land in the staging folder, and targets checks printer
    // names. In targets, a/app.elf and b/app.elf both become flash/tmp/app.elf and meet.
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    NameSpace targets;
    NameSpace locals;
    qint64 declared = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = zip_uint64_t(i);
        // The raw name goes to the safety check; path is only its readable form for messages.
        const char *raw = zip_get_name(archive, index, ZIP_FL_ENC_RAW);
        if (!raw)
            return failure(Status::Damaged, QStringLiteral("Error"));
        const QString path = shown(raw);
        const std::string_view name(raw);

        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
            return failure(Status::Damaged, QStringLiteral("Error"));
        // In Unix-made archives the file mode sits in the upper 16 bits of the external
        // attributes. Other systems give mode 0, so the type checks below see no type.
        const unsigned mode = system == ZIP_OPSYS_UNIX ? (attributes >> 16) : 0;
        // An entry counts as a folder by DOS attribute, Unix mode or trailing slash. Folders are
        // skipped; the ones that are needed are created when their files are extracted.
        const bool folder = (attributes & kDosFolder) != 0 || S_ISDIR(mode) || (!name.empty() && name.back() == '/');
        if (folder)
            continue;

        if (!isSafeEntryPath(name))
            return failure(Status::Refused, QStringLiteral("Unsafe file name in the firmware package: ") + path);
        // Only a Unix mode whose type is not a regular file is refused; mode 0 passes.
        if ((mode & S_IFMT) != 0 && !S_ISREG(mode)) {
            return failure(Status::Refused, S_ISLNK(mode)
                                                ? QStringLiteral("Symbolic link in the firmware package: ") + path
                                                : QStringLiteral("Special file in the firmware package: ") + path);
        }

        zip_stat_t st;
        zip_stat_init(&st);
        // The declared size and CRC are required, since extract checks the data against them.
        if (zip_stat_index(archive, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) || !(st.valid & ZIP_STAT_CRC))
            return failure(Status::Damaged, QStringLiteral("Error"));
        const bool encrypted = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
        const bool knownMethod = (st.valid & ZIP_STAT_COMP_METHOD)
                                 && (st.comp_method == ZIP_CM_STORE || st.comp_method == ZIP_CM_DEFLATE);
        if (encrypted || !knownMethod)
            return failure(Status::Refused, QStringLiteral("Cannot process this file: ") + path + QLatin1Char(' '));

        Entry entry;
        entry.index = index;
        entry.path = path;
        entry.target = targetName(path);
        entry.size = st.size;
        entry.crc = st.crc;
        // Name clashes are tested before the count and size limits.
        if (const QString met = locals.add(entry.path); !met.isEmpty())
            return failure(Status::Refused, QStringLiteral("Two files in the firmware package meet at the name ") + met);
        if (const QString met = targets.add(entry.target); !met.isEmpty())
            return failure(Status::Refused, QStringLiteral("Two files in the firmware package meet at the name ") + met);

        // The count is checked before pushing, so exactly maxFiles files are allowed.
        if (entries.size() >= std::size_t(limits.maxFiles))
            return failure(Status::Refused, QStringLiteral("The firmware package holds more than %1 files").arg(limits.maxFiles));
        // Compared by subtraction so the running total cannot overflow: with a limit of 100 and 60
        // bytes declared, an entry of 50 exceeds the remaining 40 and is refused.
        if (entry.size > zip_uint64_t(limits.maxTotalBytes - declared))
            return failure(Status::Refused,
                           QStringLiteral("The firmware package is too large: its files hold more than %1 bytes").arg(limits.maxTotalBytes));
        declared += qint64(entry.size);
        entries.push_back(std::move(entry));
    }
    return std::nullopt;
}

// Streams one entry into its file, checking its length and CRC-32 on the way.
std::optional<UnpackResult> extract(zip_t *archive, const Entry &entry, int stagingFd, std::vector<char> &buffer)
{
    // Folders of the entry path are created below the staging descriptor; isSafeEntryPath has
    // already ruled out absolute paths and ".." levels.
    const Descriptor parent(openParent(stagingFd, entry.path));
    if (parent.get() < 0)
        return failure(Status::LocalFailure, QStringLiteral("Cannot create the folder of %1 in the staging folder: %2")
                                                 .arg(entry.path, systemError(errno)));
    const QByteArray fileName = entry.path.mid(entry.path.lastIndexOf(QLatin1Char('/')) + 1).toLatin1();
    // O_EXCL makes an existing name fail instead of being overwritten; new files are created with
    // mode 0600.
    const Descriptor out(::openat(parent.get(), fileName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (out.get() < 0)
        return failure(Status::LocalFailure, QStringLiteral("Cannot write %1 in the staging folder: %2").arg(entry.path, systemError(errno)));

    const ArchiveFile in(zip_fopen_index(archive, entry.index, 0));
    if (!in) {
        const int code = zip_error_code_zip(zip_get_error(archive));
        // A compression method or encryption libzip cannot handle counts as refused; any other
        // open failure counts as damage.
        if (code == ZIP_ER_COMPNOTSUPP || code == ZIP_ER_ENCRNOTSUPP || code == ZIP_ER_NOPASSWD)
            return failure(Status::Refused, QStringLiteral("Cannot process this file: ") + entry.path + QLatin1Char(' '));
        return failure(Status::Damaged, QStringLiteral("Error"));
    }
    zip_uint64_t written = 0;
    uLong crc = crc32(0L, Z_NULL, 0);
    for (;;) {
        const zip_int64_t n = zip_fread(in.get(), buffer.data(), buffer.size());
        if (n < 0) {
            // libzip reports its own CRC check and length disagreements through these error codes.
            switch (zip_error_code_zip(zip_file_get_error(in.get()))) {
            case ZIP_ER_CRC:
                return failure(Status::Damaged, damaged(entry.path, "checksum mismatch"));
            case ZIP_ER_EOF:
            case ZIP_ER_INCONS:
                return failure(Status::Damaged, damaged(entry.path, "data does not match its declared size"));
            default:
                return failure(Status::Damaged, QStringLiteral("Error"));
            }
        }
        if (n == 0)
            break;
        // Bytes beyond the declared size stop the entry before they are written, so no file grows
        // past its declared size.
        if (zip_uint64_t(n) > entry.size - written)
            return failure(Status::Damaged, damaged(entry.path, "more data than declared"));
        written += zip_uint64_t(n);
        // The CRC is also computed here, apart from libzip's own check, and compared with the
        // declared one after the last chunk, together with the length.
        crc = crc32(crc, reinterpret_cast<const Bytef *>(buffer.data()), uInt(n));
        if (!writeAll(out.get(), buffer.data(), std::size_t(n)))
            return failure(Status::LocalFailure, QStringLiteral("Cannot write %1 in the staging folder: %2").arg(entry.path, systemError(errno)));
    }
    if (written != entry.size)
        return failure(Status::Damaged, damaged(entry.path, "data ends early"));
    if (crc != entry.crc)
        return failure(Status::Damaged, damaged(entry.path, "checksum mismatch"));
    return std::nullopt;
}

UnpackResult unpackArchive(zip_t *archive, StagingFolder &staging, const PackageLimits &limits)
{
    std::vector<Entry> entries;
    // Every entry is checked first, so nothing is extracted when any entry is refused.
    if (auto refused = checkEntries(archive, limits, entries))
        return *refused;
    if (entries.empty())
        return noFiles(QStringLiteral("The package holds no files"));

    std::vector<char> buffer(kChunk);
    for (const Entry &entry : entries) {
        if (auto failed = extract(archive, entry, staging.descriptor(), buffer))
            return *failed;
    }

    UnpackResult result;
    // The total comes from the staging folder after extraction and must fit a signed 32-bit value
    // for the transfer.
    result.totalSize = staging.totalSize();
    if (result.totalSize > std::numeric_limits<qint32>::max())
        return failure(Status::Refused, QStringLiteral("The firmware package is too large for the transfer"));
    // localFiles and remoteNames are parallel lists in archive order.
    for (const Entry &entry : entries) {
        result.localFiles.append(staging.path() + QLatin1Char('/') + entry.path);
        result.remoteNames.append(entry.target);
    }
    result.status = Status::Ok;
    return result;
}

UnpackResult openFailure(zip_error_t *error)
{
    // Not-a-ZIP, inconsistent and multi-disk archives give NoFiles, ZIP_ER_EXISTS is refused as a
    // duplicate name, and any other error gives NoFiles with libzip's text.
    switch (zip_error_code_zip(error)) {
    case ZIP_ER_NOZIP:
        return noFiles(QStringLiteral("Not a ZIP archive"));
    case ZIP_ER_EXISTS:
        return failure(Status::Refused, QStringLiteral("Two files in the firmware package have the same name"));
    case ZIP_ER_INCONS:
    case ZIP_ER_MULTIDISK:
        return noFiles(QStringLiteral("Not a readable ZIP archive: ") + QString::fromLocal8Bit(zip_error_strerror(error)));
    default:
        return noFiles(QString::fromLocal8Bit(zip_error_strerror(error)));
    }
}

UnpackResult unpackSource(zip_source_t *source, zip_error_t *error, StagingFolder &staging, const PackageLimits &limits)
{
    // ZIP_CHECKCONS makes libzip check the archive's consistency while opening it.
    Archive archive(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, error));
    if (!archive) {
        // When opening fails the source still belongs to the caller and is freed here; on success
        // the archive owns it and zip_discard releases it.
        zip_source_free(source);
        return openFailure(error);
    }
    return unpackArchive(archive.get(), staging, limits);
}

} // namespace

UnpackResult unpackPackage(const QString &packagePath, StagingFolder &staging, const PackageLimits &limits)
{
    QString why;
    // The staging folder is prepared before the package is opened at all.
    if (!staging.prepare(&why))
        return failure(Status::LocalFailure, why);
    const QByteArray local = QFile::encodeName(packagePath);
    const int fd = ::open(local.constData(), O_RDONLY | O_CLOEXEC);
    struct stat st{};
    // open succeeds on a directory, so fstat turns that case into an EISDIR failure worded like
    // the other open errors.
    if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        errno = EISDIR;
        return failure(Status::CannotOpen, QStringLiteral("Cannot open file \"%1\". %2").arg(packagePath, systemError(EISDIR)));
    }
    if (fd < 0)
        return failure(Status::CannotOpen, QStringLiteral("Cannot open file \"%1\". %2").arg(packagePath, systemError(errno)));
    // From here the FILE owns the descriptor, and fclose closes both.
    FILE *file = ::fdopen(fd, "rb");
    if (!file) {
        ::close(fd);
        return failure(Status::CannotOpen, QStringLiteral("Cannot open file \"%1\". %2").arg(packagePath, systemError(errno)));
    }
    zip_error_t error;
    zip_error_init(&error);
    // Start 0 and length -1 take the whole file; on success the source owns the FILE.
    zip_source_t *source = zip_source_filep_create(file, 0, -1, &error);
    if (!source) {
        std::fclose(file);
        UnpackResult result = openFailure(&error);
        zip_error_fini(&error);
        return result;
    }
    UnpackResult result = unpackSource(source, &error, staging, limits);
    zip_error_fini(&error);
    return result;
}

UnpackResult unpackPackageData(const QByteArray &package, StagingFolder &staging, const PackageLimits &limits)
{
    QString why;
    if (!staging.prepare(&why))
        return failure(Status::LocalFailure, why);
    zip_error_t error;
    zip_error_init(&error);
    // With freep 0 libzip does not free the bytes, which must stay valid while the archive is
    // open; that holds within this call.
    zip_source_t *source = zip_source_buffer_create(package.constData(), zip_uint64_t(package.size()), 0, &error);
    if (!source) {
        UnpackResult result = openFailure(&error);
        zip_error_fini(&error);
        return result;
    }
    UnpackResult result = unpackSource(source, &error, staging, limits);
    zip_error_fini(&error);
    return result;
}

} // namespace firmware
