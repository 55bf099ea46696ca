/*
 * Keeps one settings file in memory, read lazily. load() reads and parses it once through
 * RegistryFile::parse() and sets a damaged file aside; every reader, set() and save() call load()
 * first, so the first use of any kind reads the file. set() changes only the in-memory list,
 * save() writes the whole list through QSaveFile, and write() does both. gravarValor() converts a
 * text into the requested kind of value before writing it.
 */
#include "SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QStandardPaths>

#include <unistd.h>

Q_LOGGING_CATEGORY(lcSettings, "varnholt.settings")

namespace {

// Settings files are a few kilobytes; anything far larger is not one of ours.
constexpr qint64 kMaxFileSize = 4 * 1024 * 1024;

// A free name beside `path` for its damaged copy.
QString asideName(const QString &path)
{
    // Tries ".damaged", then ".damaged-2", "-3" and so on, until it finds a name no existing file
    // has.
    QString candidate = path + QStringLiteral(".damaged");
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = path + QStringLiteral(".damaged-%1").arg(n);
    return candidate;
}

} // namespace

SettingsStore::SettingsStore(QString filePath)
    : m_path(std::move(filePath))
{
}

QString SettingsStore::defaultFilePath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    return QDir(folder).filePath(QStringLiteral("RX5500Reza.reg"));
}

SettingsStore &SettingsStore::application()
{
    static SettingsStore store(defaultFilePath());
    return store;
}

void SettingsStore::load()
{
    // m_loaded is set before reading, so an absent or unreadable file is not tried again until
    // reload(). The state is cleared because reload() lets load() run again.
    if (m_loaded)
        return;
    m_loaded = true;
    m_keyExists = false;
    m_values.clear();
    m_problems.clear();
    m_keptAside.clear();

    QFile file(m_path);
    // With no file the store is empty, the key is absent and no problem is recorded.
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcSettings).noquote() << "settings file" << m_path << "cannot be read:" << file.errorString()
                                        << "- design values are used";
        return;
    }
    RegistryFile::Parsed parsed;
    // An oversized file is never read. With headerOk false and no values, it counts as damaged and
    // is moved aside.
    if (file.size() > kMaxFileSize) {
        parsed.problems << QStringLiteral("file of %1 bytes, too large to be a settings file").arg(file.size());
    } else {
        parsed = RegistryFile::parse(file.readAll());
        // This guarantees at least one problem entry, because the warning below prints
        // m_problems.first().
        if (!parsed.headerOk && parsed.problems.isEmpty())
            parsed.problems << QStringLiteral("no REGEDIT4 header or key");
    }
    file.close();

    m_values = parsed.values;
    // A valid but empty key also counts as existing.
    m_keyExists = !m_values.isEmpty() || parsed.headerOk;
    if (!parsed.damaged())
        return;

    m_problems = parsed.problems;
    m_keptAside = asideName(m_path);
    // Nothing readable: the file goes aside and the store starts empty. Otherwise the
    // readable values stay in use and a copy of the damaged original is kept.
    const bool moved = m_values.isEmpty() ? QFile::rename(m_path, m_keptAside) : QFile::copy(m_path, m_keptAside);
    // An empty m_keptAside tells loadProblems() callers and the log that no copy was kept.
    if (!moved)
        m_keptAside.clear();
    // Once the file has been moved aside, no key remains.
    if (m_values.isEmpty())
        m_keyExists = false;
    qCWarning(lcSettings).noquote() << "settings file" << m_path << "is damaged (" << m_problems.size()
                                    << "entries skipped, first:" << m_problems.first() << ");"
                                    << m_values.size() << "values kept;"
                                    << (m_keptAside.isEmpty() ? QStringLiteral("no copy could be kept")
                                                              : QStringLiteral("original kept as ") + m_keptAside);
}

bool SettingsStore::keyExists()
{
    load();
    return m_keyExists;
}

std::optional<SettingsStore::Data> SettingsStore::value(const QString &name)
{
    load();
    // Names are compared without regard to case, and the first match wins.
    for (const RegistryFile::Value &v : std::as_const(m_values))
        if (v.name.compare(name, Qt::CaseInsensitive) == 0)
            return v.data;
    return std::nullopt;
}

std::optional<QString> SettingsStore::text(const QString &name)
{
    const auto v = value(name);
    if (!v)
        return std::nullopt;
    if (const auto *t = std::get_if<QString>(&*v))
        return *t;
    if (const auto *e = std::get_if<RegistryFile::ExpandText>(&*v))
        return e->text;
    return std::nullopt;
}

std::optional<qint32> SettingsStore::integer(const QString &name)
{
    const auto v = value(name);
    if (v && std::holds_alternative<qint32>(*v))
        return std::get<qint32>(*v);
    return std::nullopt;
}

std::optional<QByteArray> SettingsStore::binary(const QString &name)
{
    const auto v = value(name);
    if (v && std::holds_alternative<QByteArray>(*v))
        return std::get<QByteArray>(*v);
    return std::nullopt;
}

void SettingsStore::set(const QString &name, const Data &data)
{
    load();
    // An existing name is replaced in place, keeping its position; a new name is appended at the
    // end.
    for (RegistryFile::Value &v : m_values) {
        if (v.name.compare(name, Qt::CaseInsensitive) == 0) {
            v.data = data;
            return;
        }
    }
    m_values.append({name, data});
}

bool SettingsStore::write(const QString &name, const Data &data)
{
    set(name, data);
    return save();
}

bool SettingsStore::save()
{
    load();
    // Creates the configuration folder on the first save.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    // QSaveFile writes a temporary file beside the target and renames it over the target on
    // commit; the data reach the disk before the rename.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcSettings).noquote() << "settings file" << m_path << "cannot be written:" << file.errorString();
        return false;
    }
    const QByteArray bytes = RegistryFile::serialize(m_values);
    // The data are flushed and fsync'ed before commit. On any failure, cancelWriting() followed by
    // commit() discards the temporary file and leaves the old file untouched.
    if (file.write(bytes) != bytes.size() || !file.flush() || ::fsync(file.handle()) != 0) {
        file.cancelWriting();
        file.commit();
        qCWarning(lcSettings).noquote() << "settings file" << m_path << "was not saved:" << file.errorString();
        return false;
    }
    if (!file.commit()) {
        qCWarning(lcSettings).noquote() << "settings file" << m_path << "was not saved:" << file.errorString();
        return false;
    }
    // After a successful save the file holds the key, even if the store started empty.
    m_keyExists = true;
    return true;
}

QList<RegistryFile::Value> SettingsStore::values()
{
    load();
    return m_values;
}

bool SettingsStore::gravarValor(const QString &name, int kind, const QString &value)
{
    if (kind == KindStored) {
        const auto stored = this->value(name);
        // KindStored takes the kind of the stored variant; a missing name or a stored text becomes
        // KindText.
        kind = !stored || std::holds_alternative<QString>(*stored) ? KindText
               : std::holds_alternative<RegistryFile::ExpandText>(*stored) ? KindExpandText
               : std::holds_alternative<qint32>(*stored)                   ? KindInteger
                                                                            : KindBinary;
    }
    switch (kind) {
    case KindText:
        return write(name, value);
    case KindExpandText:
        return write(name, RegistryFile::ExpandText{value});
    case KindInteger: {
        bool ok = false;
        const qint64 n = value.trimmed().toLongLong(&ok);
        // The range accepts both signed and unsigned notation. "-1" and "4294967295" both store
        // the bits ffffffff, which is -1, while "4294967296" is refused.
        if (!ok || n < INT32_MIN || n > UINT32_MAX) {
            qCWarning(lcSettings).noquote() << "settings value" << name << "is not an integer:" << value;
            return false;
        }
        return write(name, qint32(quint32(n)));
    }
    case KindBinary:
        // Binary stores the UTF-8 bytes of the text as given; the text is not read as hex.
        return write(name, value.toUtf8());
    default:
        qCWarning(lcSettings).noquote() << "settings value" << name << "has no kind" << kind;
        return false;
    }
}
