// The executable, run as a person or a script would run it: endpoints on loopback and a
// pseudo-terminal, control lines on standard input, PNGs in the output folder.
#include "PrinterHost.h"
#include "PrinterTestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

using namespace vprinter::test;

namespace {

// Runs the built executable as a child process. Stdout lines are read through waitForLine(),
// control lines go to stdin, and the destructor sends quit, killing the child only if it does not
// exit within 5 s.
class RunningPrinter
{
public:
    explicit RunningPrinter(QStringList arguments)
    {
        m_process.setProgram(QStringLiteral(VPRINTER_EXECUTABLE));
        m_process.setArguments(arguments);
        // Separate channels keep stderr out of the stdout lines, so error text can be read on its
        // own when a test fails.
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start();
    }
    ~RunningPrinter()
    {
        // Tests that already quit the program skip this step.
        if (m_process.state() != QProcess::NotRunning) {
            m_process.write("quit\n");
            if (!m_process.waitForFinished(5000))
                m_process.kill(); // our own child, by its handle
            // Waits again after a possible kill so that the child is reaped before the QProcess
            // goes away.
            m_process.waitForFinished(2000);
        }
    }

    // The next stdout line starting with `prefix` (lines before it are kept in seen()).
    QString waitForLine(const QString &prefix, int timeoutMs = 10000)
    {
        QElapsedTimer clock;
        clock.start();
        // Drains complete lines first, then checks for a timeout or exit, then waits up to 100 ms.
        // It returns an empty string on timeout or exit, and a partial line is held until its
        // newline arrives.
        for (;;) {
            while (m_process.canReadLine()) {
                const QString line = QString::fromLocal8Bit(m_process.readLine()).trimmed();
                m_seen << line;
                if (line.startsWith(prefix))
                    return line;
            }
            // This check comes after draining, so lines written just before the child exits are
            // still seen.
            if (clock.elapsed() > timeoutMs || m_process.state() == QProcess::NotRunning)
                return {};
            m_process.waitForReadyRead(100);
        }
    }
    QString control(const QByteArray &line)
    {
        // Any lines printed before the "ok" are moved into seen(). A timeout yields "no ok", so a
        // failed EXPECT shows a readable mismatch.
        m_process.write(line + '\n');
        return waitForLine(QStringLiteral("ok")).isEmpty() ? QStringLiteral("no ok") : QStringLiteral("ok");
    }
    QProcess &process() { return m_process; }
    const QStringList &seen() const { return m_seen; }

private:
    QProcess m_process;
    QStringList m_seen;
};

quint16 portOf(const QString &listeningLine)
{
    return quint16(listeningLine.section(QLatin1Char(':'), -1).toUInt());
}

// Writes the request and gathers replies until the expected number of bytes arrives or the timeout
// passes. It may return fewer bytes than expected, which tests use to check for silence.
QByteArray ask(QTcpSocket &socket, const QByteArray &request, int expected, int timeoutMs = 3000)
{
    socket.write(request);
    socket.waitForBytesWritten(timeoutMs);
    QByteArray answer;
    QElapsedTimer clock;
    clock.start();
    while (answer.size() < expected && clock.elapsed() < timeoutMs) {
        // Waits only when nothing is buffered, so data that has already arrived is read without
        // delay.
        if (socket.bytesAvailable() == 0)
            socket.waitForReadyRead(50);
        answer += socket.readAll();
    }
    return answer;
}

} // namespace

TEST(Endpoints, TcpOnAFreePortWithControlLines)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString out = QDir(dir.path()).filePath(QStringLiteral("out"));
    const QString capture = QDir(dir.path()).filePath(QStringLiteral("capture.txt"));
    // Port 0 lets the system pick a free port; the "listening tcp" line reports which one.
    RunningPrinter printer({QStringLiteral("--tcp"), QStringLiteral("127.0.0.1:0"), QStringLiteral("--out"), out,
                            QStringLiteral("--capture"), capture, QStringLiteral("--model"), QStringLiteral("RX-7100")});
    const QString listening = printer.waitForLine(QStringLiteral("listening tcp "));
    ASSERT_FALSE(listening.isEmpty()) << printer.process().readAllStandardError().toStdString();
    ASSERT_TRUE(listening.startsWith(QStringLiteral("listening tcp 127.0.0.1:")));
    ASSERT_EQ(printer.waitForLine(QStringLiteral("ready")), QStringLiteral("ready RX-7100 TH"));

    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), portOf(listening));
    ASSERT_TRUE(socket.waitForConnected(3000));
    // The 12-byte reply is 0x5F, the model text and a NUL. The explicit length of 11 keeps the
    // literal from stopping early.
    EXPECT_EQ(ask(socket, hx("1D 49 43"), 12), QByteArray("\x5FRX-7100 TH", 11) + '\0');

    EXPECT_EQ(printer.control("cover open"), QStringLiteral("ok"));
    EXPECT_EQ(hexOf(ask(socket, hx("1D F9 53 00"), 4)), "1A 00 00 03");
    EXPECT_EQ(printer.control("cover closed"), QStringLiteral("ok"));

    // Slow replies still come, in order.
    EXPECT_EQ(printer.control("delay 300"), QStringLiteral("ok"));
    QElapsedTimer clock;
    clock.start();
    // Two queries produce two answer bytes. The 250 ms bound leaves timer slack below the 300 ms
    // delay.
    EXPECT_EQ(hexOf(ask(socket, hx("1D F9 43 00 1D F9 41 00"), 2)), "00 4E");
    EXPECT_GE(clock.elapsed(), 250);
    EXPECT_EQ(printer.control("delay 0"), QStringLiteral("ok"));

    // Without power: no answer, but the connection stays.
    EXPECT_EQ(printer.control("power off"), QStringLiteral("ok"));
    // Waits only 300 ms for a single byte and expects none, because the printer is off.
    EXPECT_TRUE(ask(socket, hx("1D F9 43 00"), 1, 300).isEmpty());
    EXPECT_EQ(socket.state(), QAbstractSocket::ConnectedState);
    EXPECT_EQ(printer.control("power on"), QStringLiteral("ok"));
    EXPECT_EQ(ask(socket, hx("1D F9 43 00"), 1), hx("00"));

    // Text, a cut, a PNG.
    socket.write(QByteArray("Hello\n") + hx("1D 56 01"));
    socket.waitForBytesWritten(1000);
    const QString rendered = printer.waitForLine(QStringLiteral("rendered "));
    ASSERT_FALSE(rendered.isEmpty());
    // mid(9) skips the nine characters of "rendered ", leaving the PNG path.
    EXPECT_TRUE(QFile::exists(rendered.mid(9)));

    // drop closes the connection; a new one works.
    EXPECT_EQ(printer.control("drop"), QStringLiteral("ok"));
    // The socket may already have noticed the close, or the disconnect arrives within 3 s.
    EXPECT_TRUE(socket.state() == QAbstractSocket::UnconnectedState || socket.waitForDisconnected(3000));
    QTcpSocket again;
    again.connectToHost(QStringLiteral("127.0.0.1"), portOf(listening));
    ASSERT_TRUE(again.waitForConnected(3000));
    EXPECT_EQ(ask(again, hx("1D F9 43 00"), 1), hx("00"));

    // A third connection replaces the second.
    QTcpSocket third;
    third.connectToHost(QStringLiteral("127.0.0.1"), portOf(listening));
    ASSERT_TRUE(third.waitForConnected(3000));
    EXPECT_EQ(ask(third, hx("1D F9 41 00"), 1), QByteArray("N"));
    // Opening the third connection closes the second.
    EXPECT_TRUE(again.state() == QAbstractSocket::UnconnectedState || again.waitForDisconnected(3000));

    // Text not cut when the program quits comes out as a last page.
    third.write("unfinished\n");
    third.waitForBytesWritten(1000);
    // Control lines on stdin and data on the socket arrive separately. Waiting for this reply
    // ensures "unfinished" was received before quit is sent.
    ask(third, hx("1D F9 43 00"), 1); // the text has arrived once this is answered
    printer.process().write("quit\n");
    EXPECT_FALSE(printer.waitForLine(QStringLiteral("rendered ")).isEmpty());
    EXPECT_TRUE(printer.process().waitForFinished(5000));
    EXPECT_EQ(printer.process().exitCode(), 0);

    QFile captured(capture);
    ASSERT_TRUE(captured.open(QIODevice::ReadOnly));
    const QByteArray record = captured.readAll();
    // The capture file holds the bytes received over tcp as hex. Hello, the newline and the cut
    // arrive together in one line.
    EXPECT_TRUE(record.contains(" tcp 1D 49 43\n")) << record.left(300).toStdString();
    EXPECT_TRUE(record.contains(" tcp 48 65 6C 6C 6F 0A 1D 56 01\n"));
}

TEST(Endpoints, PseudoTerminalAnswersLikeASerialPort)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString link = QDir(dir.path()).filePath(QStringLiteral("printer-tty"));
    // "none" turns TCP off, so the pseudo-terminal is the only endpoint.
    RunningPrinter printer({QStringLiteral("--tcp"), QStringLiteral("none"), QStringLiteral("--pty-link"), link});
    const QString listening = printer.waitForLine(QStringLiteral("listening pty "));
    ASSERT_FALSE(listening.isEmpty()) << printer.process().readAllStandardError().toStdString();
    ASSERT_FALSE(printer.waitForLine(QStringLiteral("listening pty-link ")).isEmpty());
    ASSERT_FALSE(printer.waitForLine(QStringLiteral("ready")).isEmpty());
    // mid(14) skips "listening pty ", leaving the device path the link must point at.
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), listening.mid(14));

    // O_NOCTTY keeps the terminal from becoming the test's controlling terminal, and O_CLOEXEC
    // keeps the descriptor out of child processes.
    const int fd = ::open(QFile::encodeName(link).constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const QByteArray query = hx("1D F9 43 01");
    ASSERT_EQ(::write(fd, query.constData(), size_t(query.size())), query.size());
    QByteArray answer;
    QElapsedTimer clock;
    clock.start();
    // Polls in 100 ms steps until all 34 answer bytes arrive or 3 s pass.
    while (answer.size() < 34 && clock.elapsed() < 3000) {
        pollfd pfd{fd, POLLIN, 0};
        if (::poll(&pfd, 1, 100) > 0) {
            char buffer[64];
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got > 0)
                answer.append(buffer, got);
        }
    }
    ::close(fd);
    ASSERT_EQ(answer.size(), 34);
    EXPECT_EQ(answer[11], 2); // intensity Normal

    printer.process().write("quit\n");
    EXPECT_TRUE(printer.process().waitForFinished(5000));
    // exists() follows the link, so a dangling link would look absent; isSymLink() catches that
    // case.
    EXPECT_FALSE(QFileInfo::exists(link) || QFileInfo(link).isSymLink()); // the link goes with the program
}

TEST(Endpoints, BadArgumentsAreRefusedWithAMessage)
{
    // An unknown model and a malformed TCP address must both exit with code 2 and an "error: "
    // message on stderr.
    for (const QStringList &args : {QStringList{QStringLiteral("--model"), QStringLiteral("RX-9999")},
                                    QStringList{QStringLiteral("--tcp"), QStringLiteral("nonsense")}}) {
        QProcess process;
        process.start(QStringLiteral(VPRINTER_EXECUTABLE), args);
        ASSERT_TRUE(process.waitForFinished(5000));
        EXPECT_EQ(process.exitCode(), 2);
        EXPECT_TRUE(process.readAllStandardError().contains("error: "));
    }
}

TEST(Endpoints, InProcessHostOnAFreePort)
{
    vprinter::PrinterHost host;
    QString error;
    // A default host must bind a non-zero port, which the socket below connects to.
    ASSERT_TRUE(host.start(&error)) << error.toStdString();
    ASSERT_NE(host.tcpPort(), 0);

    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), host.tcpPort());
    ASSERT_TRUE(socket.waitForConnected(3000));
    EXPECT_EQ(hexOf(ask(socket, hx("1D F9 54 00"), 1)), "06");
    // Paper state is changed directly on the printer here, then through the "paper ok" control
    // line; both change the status bytes.
    host.printer().setPaper(vprinter::PaperLevel::Out);
    EXPECT_EQ(hexOf(ask(socket, hx("1D F9 53 00"), 4)), "1A A2 00 03");
    EXPECT_EQ(host.control(QStringLiteral("paper ok")), QStringLiteral("ok"));
    EXPECT_EQ(hexOf(ask(socket, hx("1D F9 53 00"), 4)), "12 80 00 03");

    EXPECT_EQ(host.control(QStringLiteral("drop")), QStringLiteral("ok"));
    EXPECT_TRUE(socket.state() == QAbstractSocket::UnconnectedState || socket.waitForDisconnected(3000));
    host.stop();
}
