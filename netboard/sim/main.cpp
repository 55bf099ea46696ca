// varnholt-board-sim: simulated network boards for trying the board search without real
// boards. It answers discovery and save requests on UDP port 1460 and never sends anything
// unasked. It runs only inside a private network namespace: either one the caller made
// (unshare -n, ip netns exec) or, with --testbed, one it makes itself together with a veth
// pair to a second namespace that holds the boards.

#include "BoardSimulator.h"
#include "NetTestBed.h"
#include "SimulatedBoard.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QProcess>
#include <QTextStream>

#include <csignal>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Printed to stdout with exit status 0 for --help or -h, and to stderr with exit status 2 for any
// other unknown argument, including a final --board with no SPEC after it.
const char Usage[] =
    "Usage: varnholt-board-sim [--testbed] [--board SPEC]... [-- COMMAND [ARG]...]\n"
    "\n"
    "Simulated network boards answering on UDP port 1460.\n"
    "\n"
    "  --testbed     make a private network: this process moves into a new network\n"
    "                namespace with adapter veth0 (10.77.0.1/24); the boards live in a\n"
    "                second namespace behind veth1 (10.77.0.2, 10.77.0.3, ... one address\n"
    "                per board). COMMAND, if given, runs beside veth0 (for instance the\n"
    "                utility) and the simulator ends with it; otherwise it runs until\n"
    "                interrupted, and another program can join with\n"
    "                nsenter -t PID -n COMMAND.\n"
    "                Without --testbed the simulator refuses to run in the machine's own\n"
    "                network namespace.\n"
    "  --board SPEC  a board: KIND[,KEY=VALUE]... with KIND brisol, kelvan or wireless and\n"
    "                keys mac, ip, netmask, gateway, port, dhcp (0/1), channel, mode\n"
    "                (0 access point, 1 ad-hoc), security (0-4), ssid, pass, source (the\n"
    "                address replies come from), and the misbehaviours truncate=N, pad=N,\n"
    "                repeat=N, version=N, ignore-saves=1.\n"
    "                Without --board: one board of each kind.\n";

// Converts the text to the local 8-bit encoding and flushes at once, so each line is out before
// the process blocks in sigwait or waits for a child that writes to the same stdout.
void Print(const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
}

bool ParseOctets(const QString &text, std::array<quint8, 4> *octets)
{
    QHostAddress address;
    if (!address.setAddress(text) || address.protocol() != QAbstractSocket::IPv4Protocol)
        return false;
    const quint32 v = address.toIPv4Address();
    *octets = {quint8(v >> 24), quint8(v >> 16), quint8(v >> 8), quint8(v)};
    return true;
}

// One parsed --board argument. The source address is kept apart from the settings because it goes
// to SimulatedBoard::sourceAddress. hasIp records whether ip= was given, so that main fills the IP
// from the source address only when it was not.
struct BoardSpec
{
    SimulatedBoard::Kind kind = SimulatedBoard::Kind::Brisol;
    SimulatedBoard::Settings settings;
    SimulatedBoard::Misbehaviour misbehaviour;
    QString source;
    bool hasIp = false;
};

// The first comma-separated part names the kind, trimmed and in any letter case; every later part
// is KEY=VALUE with a trimmed key and an untrimmed value. The first bad part ends parsing with
// false and a message in why, and board may be partly filled by then.
bool ParseBoard(const QString &spec, BoardSpec *board, QString *why)
{
    const QStringList parts = spec.split(u',');
    const QString kind = parts.first().trimmed().toLower();
    if (kind == u"brisol")
        board->kind = SimulatedBoard::Kind::Brisol;
    else if (kind == u"kelvan")
        board->kind = SimulatedBoard::Kind::Kelvan;
    else if (kind == u"wireless")
        board->kind = SimulatedBoard::Kind::Wireless;
    else {
        *why = QStringLiteral("unknown board kind \"%1\"").arg(kind);
        return false;
    }
    for (const QString &part : parts.mid(1)) {
        // For a part without '=', eq is -1, so the whole part becomes the key and the value is
        // empty. number() then fails, while ssid and pass take the empty value.
        const qsizetype eq = part.indexOf(u'=');
        const QString key = part.left(eq).trimmed();
        const QString value = eq < 0 ? QString() : part.mid(eq + 1);
        bool ok = true;
        // Sets ok false for text that is not a number or lies outside 0..max. The value is still
        // returned and stored, but the failed ok rejects the whole spec, as for repeat=101.
        auto number = [&](int max) {
            const int n = value.toInt(&ok);
            ok = ok && n >= 0 && n <= max;
            return n;
        };
        auto &s = board->settings;
        auto &m = board->misbehaviour;
        // The comma operator takes ok from the length check alone, so a MAC must be written as 17
        // characters, as in 02:1B:7E:20:00:01.
        if (key == u"mac")
            ok = value.size() == 17, s.mac = MacFromText(value);
        else if (key == u"ip")
            ok = ParseOctets(value, &s.ip), board->hasIp = true;
        else if (key == u"netmask")
            ok = ParseOctets(value, &s.netmask);
        else if (key == u"gateway")
            ok = ParseOctets(value, &s.gateway);
        else if (key == u"port")
            s.port = quint16(number(65535));
        else if (key == u"dhcp")
            s.dhcp = number(1) == 1;
        else if (key == u"channel")
            s.channel = quint8(number(255));
        else if (key == u"mode")
            s.accessMode = quint8(number(255));
        else if (key == u"security")
            s.security = quint8(number(255));
        else if (key == u"ssid")
            s.ssid = value.toLatin1();
        else if (key == u"pass")
            s.passPhrase = value.toLatin1();
        else if (key == u"source")
            ok = QHostAddress(value).protocol() == QAbstractSocket::IPv4Protocol, board->source = value;
        else if (key == u"truncate")
            m.truncateTo = number(65000);
        else if (key == u"pad")
            m.padTo = number(65000);
        else if (key == u"repeat")
            m.repeat = number(100);
        else if (key == u"version")
            m.version = quint8(number(255));
        else if (key == u"ignore-saves")
            m.ignoreSaves = number(1) == 1;
        else
            ok = false;
        if (!ok) {
            *why = QStringLiteral("bad board setting \"%1\"").arg(part);
            return false;
        }
    }
    return true;
}

QList<BoardSpec> DefaultBoards()
{
    QList<BoardSpec> boards(3);
    boards[0].kind = SimulatedBoard::Kind::Brisol;
    boards[0].settings.mac = MacFromText(QStringLiteral("02:1B:7E:20:00:01"));
    boards[1].kind = SimulatedBoard::Kind::Kelvan;
    boards[1].settings.mac = MacFromText(QStringLiteral("02:3C:D4:00:00:02"));
    boards[2].kind = SimulatedBoard::Kind::Wireless;
    boards[2].settings.mac = MacFromText(QStringLiteral("02:3C:D4:00:00:03"));
    boards[2].settings.ssid = "Varnholt";
    boards[2].settings.channel = 6;
    return boards;
}

// The machine's own namespace is the one of process 1.
bool InOwnNamespaceOfTheMachine(QString *why)
{
    struct stat mine = {}, init = {};
    // Two paths name the same namespace when their device and inode numbers match. If either stat
    // fails the function also answers true, with its own message, so main refuses to run.
    if (::stat("/proc/self/ns/net", &mine) != 0 || ::stat("/proc/1/ns/net", &init) != 0) {
        *why = QStringLiteral("cannot compare this network namespace with the machine's own");
        return true;
    }
    if (mine.st_dev == init.st_dev && mine.st_ino == init.st_ino) {
        *why = QStringLiteral("this is the machine's own network namespace");
        return true;
    }
    return false;
}

const char *KindName(SimulatedBoard::Kind kind)
{
    switch (kind) {
    case SimulatedBoard::Kind::Brisol: return "brisol";
    case SimulatedBoard::Kind::Kelvan: return "kelvan";
    case SimulatedBoard::Kind::Wireless: return "wireless";
    }
    return "?";
}

} // namespace

int main(int argc, char *argv[])
{
    // Arguments are read before anything else happens, so that --testbed can move the whole
    // process into its namespace before a thread exists.
    bool testbed = false;
    QList<BoardSpec> boards;
    QStringList command;
    // Arguments are read in order and --board may repeat. Everything after "--" is the command and
    // its arguments, taken as written even when they look like options.
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == u"--testbed") {
            testbed = true;
        } else if (arg == u"--board" && i + 1 < argc) {
            BoardSpec board;
            QString why;
            if (!ParseBoard(QString::fromLocal8Bit(argv[++i]), &board, &why)) {
                std::fprintf(stderr, "varnholt-board-sim: %s\n", qPrintable(why));
                return 2;
            }
            boards.append(board);
        } else if (arg == u"--") {
            for (++i; i < argc; ++i)
                command.append(QString::fromLocal8Bit(argv[i]));
        } else {
            std::fputs(Usage, arg == u"--help" || arg == u"-h" ? stdout : stderr);
            return arg == u"--help" || arg == u"-h" ? 0 : 2;
        }
    }
    if (!command.isEmpty() && !testbed) {
        std::fputs("varnholt-board-sim: a COMMAND needs --testbed\n", stderr);
        return 2;
    }
    if (boards.isEmpty())
        boards = DefaultBoards();

    QString why;
    if (testbed && !NetTestBed::EnterPrivateNamespace(&why)) {
        std::fprintf(stderr, "varnholt-board-sim: %s\n", qPrintable(why));
        return 1;
    }
    // Without --testbed the caller must supply a private namespace, and an uncertain answer counts
    // as the machine's own.
    if (!testbed && InOwnNamespaceOfTheMachine(&why)) {
        std::fprintf(stderr,
                     "varnholt-board-sim: %s; run it in a private network namespace "
                     "(unshare -n, ip netns exec) or with --testbed.\n",
                     qPrintable(why));
        return 1;
    }

    // Ctrl+C and termination are taken by sigwait below, on this thread only.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // The signals are blocked before QCoreApplication or the simulator starts other threads, and
    // new threads inherit the mask. SIGINT and SIGTERM then wait as pending for sigwait instead of
    // ending the process.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    QCoreApplication app(argc, argv);
    NetTestBed bed;
    // Each board gets its own address, so boardAddresses() holds an entry for every index used
    // below.
    if (testbed && !bed.setUp(int(boards.size()), &why)) {
        std::fprintf(stderr, "varnholt-board-sim: %s\n", qPrintable(why));
        return 1;
    }

    BoardSimulator simulator;
    for (int i = 0; i < boards.size(); ++i) {
        BoardSpec &spec = boards[i];
        if (testbed && spec.source.isEmpty())
            spec.source = bed.boardAddresses().at(i);
        if (!spec.hasIp && !spec.source.isEmpty())
            ParseOctets(spec.source, &spec.settings.ip);
        SimulatedBoard board(spec.kind, spec.settings, spec.misbehaviour);
        board.sourceAddress = spec.source;
        simulator.addBoard(board);
        Print(QStringLiteral("board %1: %2 %3 from %4\n")
                  .arg(i)
                  .arg(QString::fromLatin1(KindName(spec.kind)), MacText(spec.settings.mac),
                       spec.source.isEmpty() ? QStringLiteral("(any address)") : spec.source));
    }
    // Logs each incoming datagram with its sender, as space-separated hex bytes.
    simulator.onReceived = [](const BoardSimulator::Received &r) {
        Print(QStringLiteral("from %1: %2\n").arg(r.peerAddress, QString::fromLatin1(r.datagram.toHex(' '))));
    };
    // In the testbed the simulator gets the boards' namespace, the one behind veth1; -1 leaves it
    // in the current namespace.
    if (!simulator.start(&why, testbed ? bed.boardNamespaceFd() : -1)) {
        std::fprintf(stderr, "varnholt-board-sim: %s\n", qPrintable(why));
        return 1;
    }

    // With a command, the simulator lives as long as the child. The child shares the standard
    // streams, must start within 10 seconds, and its exit code becomes the simulator's, or 1 if it
    // crashed.
    if (!command.isEmpty()) {
        Print(QStringLiteral("running %1 beside adapter veth0 (%2)\n").arg(command.join(u' '), bed.hostAddress()));
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.setInputChannelMode(QProcess::ForwardedInputChannel);
        child.start(command.first(), command.mid(1));
        if (!child.waitForStarted(10000)) {
            std::fprintf(stderr, "varnholt-board-sim: %s\n", qPrintable(child.errorString()));
            return 1;
        }
        child.waitForFinished(-1);
        return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : 1;
    }

    if (testbed)
        Print(QStringLiteral("adapter veth0 (%1) is ready; join with: nsenter -t %2 -n COMMAND\n")
                  .arg(bed.hostAddress())
                  .arg(::getpid()));
    Print(QStringLiteral("answering on UDP port 1460; Ctrl+C ends\n"));
    int signal = 0;
    // Blocks until SIGINT or SIGTERM arrives and then ends with status 0; app.exec() is never
    // called.
    sigwait(&stopSignals, &signal);
    return 0;
}
