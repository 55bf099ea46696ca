#pragma once

#include "RegistryFile.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The utility's remembered settings: one typed value per name, kept in a registry-export
// text file in the user's configuration folder (RegistryFile describes the format).
//
// The file is read once, at the first use. Every write saves the whole file atomically: a
// temporary file in the same folder is written, flushed to disk and renamed over the old one,
// so a save interrupted at any moment leaves the old file or the new one, never a mix.
//
// A damaged file never stops the utility: every entry that can be read is kept, the rest is
// skipped with one warning in the log, and the damaged original is copied aside (named
// "<file>.damaged", then ".damaged-2", ...). A file with nothing readable in it is moved
// aside instead, and the store starts empty, so every control keeps its design value.
class SettingsStore
{
public:
    using Data = RegistryFile::Data;

    explicit SettingsStore(QString filePath);

    // "<user configuration folder>/RX5500Reza.reg".
    static QString defaultFilePath();
    // The store of this process, on defaultFilePath().
    static SettingsStore &application();

    const QString &filePath() const { return m_path; }

    // The store holds the utility's key: the file was there and named it. False on the first
    // run and after a damaged file was moved aside.
    bool keyExists();

    // A stored value; nullopt when the name is missing. Names compare without regard to case.
    std::optional<Data> value(const QString &name);
    // Typed reads: nullopt when the value is missing or of another kind. text() also reads an
    // expandable text; integer() -1 comes back from dword:ffffffff.
    std::optional<QString> text(const QString &name);
    std::optional<qint32> integer(const QString &name);
    std::optional<QByteArray> binary(const QString &name);

    // Sets one value and saves at once. False when the file could not be written (the
    // value is still kept for this run, and the next save tries again).
    bool write(const QString &name, const Data &data);

    // For saving many values together: set them, then save() once. A name not stored yet
    // goes after the others, so values set in a fixed order are saved in that order.
    void set(const QString &name, const Data &data);
    bool save();

    // The primitives of the whole-window load and save, by their kinds: 1 text, 2 expandable
    // text, 3 integer, 4 binary (the value's text as UTF-8 bytes), 0 the kind the stored value
    // already has (text when there is none). A kind outside 0-4, or a value that does not
    // read as the kind (an integer that is not a number), writes nothing and returns false.
    enum Kind { KindStored = 0, KindText = 1, KindExpandText = 2, KindInteger = 3, KindBinary = 4 };
    std::optional<Data> lerValor(const QString &name) { return value(name); }
    bool gravarValor(const QString &name, int kind, const QString &value);
    bool chaveExiste() { return keyExists(); }

    // Every value, in file order.
    QList<RegistryFile::Value> values();

    // What the load found wrong with the file (empty when it was sound or absent), and where
    // the damaged original was put.
    const QStringList &loadProblems() { load(); return m_problems; }
    const QString &keptAside() { load(); return m_keptAside; }

    // Reads the file again at the next use.
    void reload() { m_loaded = false; }

private:
    void load();

    QString m_path;
    bool m_loaded = false;
    bool m_keyExists = false;
    QList<RegistryFile::Value> m_values;
    QStringList m_problems;
    QString m_keptAside;
};
