#pragma once

#include <QByteArray>
#include <QString>

namespace vprinter {

// A pseudo-terminal whose slave side a host opens as if it were a serial port. The printer
// reads and writes the master side. The slave side stays open here too, so a host may close
// and reopen it without the master seeing a hang-up; it is set to raw mode.
class PseudoTerminal
{
public:
    PseudoTerminal() = default;
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;

    // Opens a new pseudo-terminal; with a link path, also makes that path a symbolic link
    // to the slave device (replacing an existing symbolic link there, never another file).
    bool open(const QString &linkPath, QString *error);
    void close();

    bool isOpen() const { return m_master >= 0; }
    int masterDescriptor() const { return m_master; }
    QString slavePath() const { return m_slavePath; }
    QString linkPath() const { return m_linkPath; }

    // Non-blocking; returns the bytes read (empty when none are waiting).
    QByteArray readAvailable();
    // Writes all bytes, waiting at most `timeoutMs` for room; false when they did not fit.
    bool write(const QByteArray &bytes, int timeoutMs = 1000);
    // Discards what waits in both directions.
    void discard();

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_slavePath;
    QString m_linkPath;
};

} // namespace vprinter
