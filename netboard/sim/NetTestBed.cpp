/*
 * Builds an isolated test network from two network namespaces. File-scope state records the
 * machine's namespace and the private one that EnterPrivateNamespace creates, and
 * InPrivateNamespace checks every later step against that state. setUp makes the boards' namespace
 * on a throwaway thread, keeps it alive through an open descriptor, and then runs "ip" and
 * "nsenter" commands that build the veth pair and addresses. The destructor closes that
 * descriptor.
 */
#include "NetTestBed.h"

#include <QProcess>

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

namespace {

// Device and inode of a namespace file identify the namespace.
struct NamespaceId
{
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const NamespaceId &) const = default;
};

bool CurrentNetworkNamespace(NamespaceId *id)
{
    struct stat info = {};
    // /proc/thread-self gives the calling thread's namespace, which is what unshare and setns
    // change.
    if (::stat("/proc/thread-self/ns/net", &info) != 0)
        return false;
    *id = NamespaceId{info.st_dev, info.st_ino};
    return true;
}

// These globals are shared by every NetTestBed, since namespaces belong to threads, not to
// objects.
NamespaceId g_original;
NamespaceId g_private;
bool g_entered = false;

QString Errno(const char *what)
{
    return QStringLiteral("%1: %2").arg(QString::fromLatin1(what), QString::fromLocal8Bit(std::strerror(errno)));
}

} // namespace

NetTestBed::~NetTestBed()
{
    // Closing the last reference ends the boards' namespace; its end of the veth pair, and so
    // the pair, goes with it.
    if (m_boardNamespace >= 0)
        ::close(m_boardNamespace);
}

bool NetTestBed::EnterPrivateNamespace(QString *why)
{
    // A second call does not unshare again. It only reports whether the caller is still in the
    // first private namespace.
    if (g_entered)
        return InPrivateNamespace();
    if (!CurrentNetworkNamespace(&g_original)) {
        *why = Errno("cannot identify the current network namespace");
        return false;
    }
    // unshare moves only the calling thread. Threads started afterwards inherit the namespace,
    // which is why this must run before any other thread starts.
    if (::unshare(CLONE_NEWNET) != 0) {
        *why = Errno("cannot create a private network namespace (unshare -n)");
        return false;
    }
    NamespaceId now;
    // This check confirms that unshare really produced a namespace other than the original before
    // it is recorded as the private one.
    if (!CurrentNetworkNamespace(&now) || now == g_original) {
        *why = QStringLiteral("the network namespace did not change after unshare");
        return false;
    }
    g_private = now;
    g_entered = true;
    return true;
}

bool NetTestBed::InPrivateNamespace()
{
    NamespaceId now;
    // g_entered is tested first, so before any successful entry the call returns false without
    // touching /proc.
    return g_entered && CurrentNetworkNamespace(&now) && now == g_private && now != g_original;
}

bool NetTestBed::run(const QStringList &command, QString *why)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // command must be non-empty, since its first element is the program and the rest are its
    // arguments.
    process.start(command.first(), command.mid(1));
    // The process gets 5 s to start and 10 s to finish. On timeout it is killed and given 1 s to
    // exit.
    if (!process.waitForStarted(5000) || !process.waitForFinished(10000)) {
        *why = QStringLiteral("%1: %2").arg(command.join(u' '), process.errorString());
        process.kill();
        process.waitForFinished(1000);
        return false;
    }
    // A crash or a non-zero exit code fails the step, and the merged output becomes the reason.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *why = QStringLiteral("%1: %2").arg(command.join(u' '),
                                            QString::fromLocal8Bit(process.readAll()).trimmed());
        return false;
    }
    return true;
}

bool NetTestBed::setUp(int boardAddressCount, QString *why)
{
    if (!InPrivateNamespace()) {
        *why = QStringLiteral("refusing to build the test network outside a private network namespace");
        return false;
    }
    if (m_boardNamespace >= 0) {
        *why = QStringLiteral("the test network is already set up");
        return false;
    }
    if (boardAddressCount < 1 || boardAddressCount > 200) {
        *why = QStringLiteral("between 1 and 200 board addresses");
        return false;
    }

    // The boards' namespace: a short-lived thread unshares and hands back a descriptor that
    // keeps the namespace alive after the thread has ended.
    int boardNamespace = -1;
    QString threadError;
    // The throwaway thread unshares itself, not the caller, and the descriptor it opens keeps the
    // new namespace alive after the thread ends. Joining before boardNamespace is read makes the
    // value safe to use.
    std::thread([&] {
        if (::unshare(CLONE_NEWNET) != 0) {
            threadError = Errno("cannot create the boards' network namespace");
            return;
        }
        boardNamespace = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
        if (boardNamespace < 0)
            threadError = Errno("cannot open the boards' network namespace");
    }).join();
    // boardNamespace is still -1 after either failure in the thread, and threadError says which.
    if (boardNamespace < 0) {
        *why = threadError;
        return false;
    }
    m_boardNamespace = boardNamespace;

    // The descriptor is close-on-exec, so the child tools reach the namespace through this path
    // into this process's descriptor table rather than by inheriting it.
    const QString boardsPath = QStringLiteral("/proc/%1/fd/%2").arg(::getpid()).arg(m_boardNamespace);
    const QString inBoards = QStringLiteral("--net=") + boardsPath;
    // The order matters: the pair is created with veth1 placed straight into the boards'
    // namespace, and the boards' side is addressed only after that.
    QList<QStringList> commands = {
        {"ip", "link", "set", "lo", "up"},
        {"ip", "link", "add", "veth0", "type", "veth", "peer", "name", "veth1", "netns", boardsPath},
        {"ip", "addr", "add", hostAddress() + "/24", "dev", "veth0"},
        {"ip", "link", "set", "veth0", "up"},
        {"nsenter", inBoards, "ip", "link", "set", "lo", "up"},
        {"nsenter", inBoards, "ip", "link", "set", "veth1", "up"},
    };
    QStringList addresses;
    for (int i = 0; i < boardAddressCount; ++i) {
        const QString address = QStringLiteral("10.77.0.%1").arg(2 + i);
        addresses.append(address);
        commands.append({"nsenter", inBoards, "ip", "addr", "add", address + "/24", "dev", "veth1"});
    }
    for (const QStringList &command : commands) {
        // Child processes start in the caller's namespace, so each command is preceded by this
        // check to make sure it never runs in the machine's own namespace.
        if (!InPrivateNamespace()) {
            *why = QStringLiteral("left the private network namespace while building the test network");
            return false;
        }
        // If a step fails, m_boardNamespace stays set and m_boardAddresses stays empty, so a later
        // setUp on the same object refuses as "already set up".
        if (!run(command, why))
            return false;
    }
    m_boardAddresses = addresses;
    return true;
}
