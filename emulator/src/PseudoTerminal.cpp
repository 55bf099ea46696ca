/*
 * Creates and runs a pseudo-terminal pair with POSIX calls. The master is non-blocking for the
 * event-loop side; the slave is held open here and set to raw mode at 115200 baud; an optional
 * symbolic link points to the slave. close() undoes whatever open() got through, so open's failure
 * path, a reopen and the destructor all use it. readAvailable drains the master, while write waits
 * with poll when the master is full.
 */
#include "PseudoTerminal.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace vprinter {

namespace {

QString errnoText(const char *what)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
}

} // namespace

PseudoTerminal::~PseudoTerminal()
{
    close();
}

// Any earlier pseudo-terminal is closed first. Each failure stores its reason, closes the partial
// state through failed() and returns false.
bool PseudoTerminal::open(const QString &linkPath, QString *error)
{
    close();
    auto failed = [&](const QString &why) {
        if (error)
            *error = why;
        close();
        return false;
    };
    // O_NONBLOCK lets readAvailable return at once when nothing waits, and lets write detect a
    // full buffer through EAGAIN.
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_master < 0)
        return failed(errnoText("posix_openpt"));
    // The slave cannot be opened until grantpt and unlockpt succeed.
    if (::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0)
        return failed(errnoText("unlockpt"));
    char name[256] = {};
    if (::ptsname_r(m_master, name, sizeof name) != 0)
        return failed(errnoText("ptsname"));
    m_slavePath = QString::fromLocal8Bit(name);
    // O_NOCTTY keeps the slave from becoming this process's controlling terminal.
    m_slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_slave < 0)
        return failed(errnoText("open pty slave"));
    termios tio{};
    // Raw mode turns off echo, line editing and character translation, so binary printer bytes
    // pass unchanged. If tcgetattr fails, the default settings stay.
    if (::tcgetattr(m_slave, &tio) == 0) {
        ::cfmakeraw(&tio);
        ::cfsetspeed(&tio, B115200);
        ::tcsetattr(m_slave, TCSANOW, &tio);
    }
    if (!linkPath.isEmpty()) {
        const QFileInfo existing(linkPath);
        // An existing symbolic link is replaced, but any other kind of file at the path makes open
        // fail.
        if (existing.isSymLink())
            QFile::remove(linkPath);
        else if (existing.exists())
            return failed(QStringLiteral("%1 exists and is not a symbolic link").arg(linkPath));
        if (!QFile::link(m_slavePath, linkPath))
            return failed(QStringLiteral("cannot create the link %1").arg(linkPath));
        // The path is recorded only after the link exists, so close() removes only a link that
        // this object created.
        m_linkPath = linkPath;
    }
    return true;
}

void PseudoTerminal::close()
{
    if (!m_linkPath.isEmpty()) {
        // The path is removed only if it is still a symbolic link.
        if (QFileInfo(m_linkPath).isSymLink())
            QFile::remove(m_linkPath);
        m_linkPath.clear();
    }
    // With nothing open, every step is skipped.
    if (m_slave >= 0)
        ::close(m_slave);
    if (m_master >= 0)
        ::close(m_master);
    m_slave = m_master = -1;
    m_slavePath.clear();
}

// Reads in 64 KiB chunks until one comes back short. For example, with 70000 bytes waiting it
// reads 65536 and then 4464 bytes and stops.
QByteArray PseudoTerminal::readAvailable()
{
    QByteArray data;
    if (m_master < 0)
        return data;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(m_master, buffer, sizeof buffer);
        if (got > 0) {
            data.append(buffer, got);
            if (size_t(got) < sizeof buffer)
                break;
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        break; // EAGAIN, or EIO while no one has the slave open
    }
    return data;
}

// Partial writes advance done. A put of 0 or EAGAIN waits in poll for up to timeoutMs; a timeout
// or poll error returns false with the bytes only partly written. An empty array returns true.
bool PseudoTerminal::write(const QByteArray &bytes, int timeoutMs)
{
    qsizetype done = 0;
    while (m_master >= 0 && done < bytes.size()) {
        const ssize_t put = ::write(m_master, bytes.constData() + done, size_t(bytes.size() - done));
        if (put > 0) {
            done += put;
            continue;
        }
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0 && errno != EAGAIN)
            return false;
        pollfd pfd{m_master, POLLOUT, 0};
        if (::poll(&pfd, 1, timeoutMs) <= 0)
            return false;
    }
    // This is false if the master was closed before every byte went out.
    return done == bytes.size();
}

void PseudoTerminal::discard()
{
    // The flush goes through the slave descriptor and clears both directions.
    if (m_slave >= 0)
        ::tcflush(m_slave, TCIOFLUSH);
}

} // namespace vprinter
