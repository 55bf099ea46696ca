#pragma once

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSet>
#include <QString>
#include <QTemporaryDir>

#include <zip.h>

#include <string>
#include <utility>
#include <vector>

#include <ostream>

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

// A private folder for one test: packages are written to in/, the staging folder is stage/.
class Sandbox
{
public:
    QString root() const { return m_dir.path(); }
    QString stage() const { return m_dir.path() + QStringLiteral("/stage"); }

    QString write(const QString &name, const std::string &bytes) const
    {
        QDir().mkpath(root() + QStringLiteral("/in"));
        const QString path = root() + QStringLiteral("/in/") + name;
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes.data(), qint64(bytes.size()));
        return path;
    }

    // Every path under the sandbox outside the staging folder.
    QSet<QString> outside() const
    {
        QSet<QString> paths;
        QDirIterator it(root(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (path != stage() && !path.startsWith(stage() + QLatin1Char('/')))
                paths.insert(path);
        }
        return paths;
    }

private:
    QTemporaryDir m_dir;
};

// An ordinary package written with libzip: (name, content) pairs, a name ending in "/"
// is a folder entry; `deflate` picks the method of the files.
inline std::string libzipPackage(const std::vector<std::pair<std::string, std::string>> &files, bool deflate = true)
{
    zip_source_t *buffer = zip_source_buffer_create(nullptr, 0, 0, nullptr);
    zip_source_keep(buffer);
    zip_t *archive = zip_open_from_source(buffer, ZIP_TRUNCATE, nullptr);
    for (const auto &[name, content] : files) {
        if (!name.empty() && name.back() == '/') {
            zip_dir_add(archive, name.c_str(), ZIP_FL_ENC_UTF_8);
            continue;
        }
        zip_source_t *data = zip_source_buffer(archive, content.data(), content.size(), 0);
        const zip_int64_t index = zip_file_add(archive, name.c_str(), data, ZIP_FL_ENC_UTF_8);
        zip_set_file_compression(archive, zip_uint64_t(index), deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
    }
    zip_close(archive);
    std::string bytes;
    zip_stat_t st;
    if (zip_source_stat(buffer, &st) == 0 && zip_source_open(buffer) == 0) {
        bytes.resize(st.size);
        zip_source_read(buffer, bytes.data(), st.size);
        zip_source_close(buffer);
    }
    zip_source_free(buffer);
    return bytes;
}
