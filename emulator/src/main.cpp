// varnholt-virtual-printer: a virtual Varnholt receipt printer on TCP and on a
// pseudo-terminal. Reads control lines on standard input; see docs/virtual-printer.md.

#include "PngPageWriter.h"
#include "PrinterServer.h"
#include "VirtualPrinter.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <sys/socket.h>
#include <unistd.h>

using namespace vprinter;

namespace {

// Read and write ends of a socket pair that carries signals into the event loop; both are -1 until
// it is created.
int signalPipe[2] = {-1, -1};

// Runs as a signal handler, so it only writes one byte to the pair; the notifier on the other end
// quits the application from the event loop. A failed write is ignored.
void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(signalPipe[1], &byte, 1);
}

// Every line on standard output is one machine-readable record, flushed at once.
void out(const QString &line)
{
    // Converted to the local 8-bit encoding and flushed at once, so a reader on a pipe sees each
    // record as soon as it is written.
    const QByteArray bytes = line.toLocal8Bit() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

void err(const QString &line)
{
    const QByteArray bytes = line.toLocal8Bit() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

// At most 20 notes a second on standard error, so a stream of garbage cannot flood it.
class NoteLimiter
{
public:
    void note(const QString &text)
    {
        // A window lasts one second from its first note. The number of suppressed notes is
        // reported only when the first note after the window arrives, not on a timer.
        if (!m_window.isValid() || m_window.elapsed() >= 1000) {
            if (m_suppressed > 0)
                err(QStringLiteral("note: %1 more notes suppressed").arg(m_suppressed));
            m_window.start();
            m_count = 0;
            m_suppressed = 0;
        }
        // Notes 1 to 20 of a window are written; the 21st and later are only counted.
        if (++m_count <= 20)
            err(QStringLiteral("note: ") + text);
        else
            ++m_suppressed;
    }

private:
    QElapsedTimer m_window;
    int m_count = 0;
    int m_suppressed = 0;
};

std::optional<std::pair<QHostAddress, quint16>> parseEndpoint(const QString &text)
{
    // The last colon splits host from port, so an IPv6 address keeps its own colons: "[::1]:9100"
    // gives host ::1 and port 9100. A colon at position 0, or none at all, means no host.
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    if (colon <= 0)
        return std::nullopt;
    QString host = text.left(colon);
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        host = host.mid(1, host.size() - 2);
    bool ok = false;
    const uint port = text.mid(colon + 1).toUInt(&ok);
    QHostAddress address;
    // QHostAddress::setAddress takes only numeric addresses, so "localhost" is mapped to the
    // loopback address by hand.
    if (host == QLatin1String("localhost"))
        address = QHostAddress(QHostAddress::LocalHost);
    else if (!address.setAddress(host))
        return std::nullopt;
    // Port 0 passes and leaves the choice of port to the listener.
    if (!ok || port > 65535)
        return std::nullopt;
    return std::make_pair(address, quint16(port));
}

} // namespace

// Qt's own messages join the notes on standard error, in the same form.
void qtMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    // Type and context are dropped, and these messages bypass the NoteLimiter's count.
    err(QStringLiteral("note: ") + message);
}

int main(int argc, char *argv[])
{
    // Installed first so that messages from the application's start-up already go through it.
    qInstallMessageHandler(qtMessage);
    // Rendering needs fonts, not a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("varnholt-virtual-printer"));
    QGuiApplication::setApplicationVersion(QStringLiteral("1.0"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Virtual Varnholt receipt printer. Control lines on standard input."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption tcpOption(QStringLiteral("tcp"),
                                       QStringLiteral("Listen on ADDR:PORT (default 127.0.0.1:9100; port 0 picks a free "
                                                      "port; \"none\" for no TCP)."),
                                       QStringLiteral("ADDR:PORT"), QStringLiteral("127.0.0.1:9100"));
    const QCommandLineOption ptyOption(QStringLiteral("pty"), QStringLiteral("Open a pseudo-terminal as a serial port."));
    const QCommandLineOption ptyLinkOption(QStringLiteral("pty-link"),
                                           QStringLiteral("Also make PATH a symbolic link to the pseudo-terminal (implies --pty)."),
                                           QStringLiteral("PATH"));
    const QCommandLineOption modelOption(QStringLiteral("model"), QStringLiteral("RX-7300 (default) or RX-7100."),
                                         QStringLiteral("MODEL"), QStringLiteral("RX-7300"));
    const QCommandLineOption stateOption(QStringLiteral("state"), QStringLiteral("Keep the printer's settings and log in DIR."),
                                         QStringLiteral("DIR"));
    const QCommandLineOption outOption(QStringLiteral("out"), QStringLiteral("Write each cut of paper to DIR as a PNG."),
                                       QStringLiteral("DIR"));
    const QCommandLineOption captureOption(QStringLiteral("capture"),
                                           QStringLiteral("Record every byte received to FILE, one line per read."),
                                           QStringLiteral("FILE"));
    const QCommandLineOption kanjiOption(QStringLiteral("kanji"), QStringLiteral("Start with the kanji character sets present."));
    parser.addOptions({tcpOption, ptyOption, ptyLinkOption, modelOption, stateOption, outOption, captureOption, kanjiOption});
    // process ends the program itself for --help, --version or an unknown option.
    parser.process(app);

    VirtualPrinter::Options options;
    // Model names are compared upper-cased, with or without the dash, so "rx7100" is accepted.
    const QString model = parser.value(modelOption).toUpper();
    if (model == QLatin1String("RX-7300") || model == QLatin1String("RX7300")) {
        options.model = PrinterModel::RX7300;
    } else if (model == QLatin1String("RX-7100") || model == QLatin1String("RX7100")) {
        options.model = PrinterModel::RX7100;
    } else {
        err(QStringLiteral("error: unknown model %1 (RX-7300 or RX-7100)").arg(parser.value(modelOption)));
        // Setup errors end with exit code 2 before anything is listening.
        return 2;
    }
    options.stateFolder = parser.value(stateOption);

    NoteLimiter notes;
    VirtualPrinter printer(options);
    // Printer diagnostics pass through the limiter, which the lambda holds by reference.
    printer.setDiagnosticSink([&notes](const QString &text) { notes.note(text); });
    if (parser.isSet(kanjiOption))
        printer.setKanjiFonts(true);

    std::unique_ptr<PngPageWriter> writer;
    if (parser.isSet(outOption)) {
        writer = std::make_unique<PngPageWriter>(parser.value(outOption));
        if (!writer->isReady()) {
            err(QStringLiteral("error: ") + writer->errorText());
            return 2;
        }
        // Each finished page is written as a PNG, and its path or the writer's error goes out as
        // one record.
        printer.setPageSink([&writer](Page &&page) {
            const QString path = writer->write(page);
            if (path.isEmpty())
                err(QStringLiteral("error: ") + writer->errorText());
            else
                out(QStringLiteral("rendered ") + path);
        });
    }

    // One record per barcode printed: what the bars carry, in hexadecimal, and how they look.
    printer.setBarcodeSink([](const BarcodeRecord &b) {
        // Content "12" with no details, for example, ends in "data 3132"; any details follow after
        // a space.
        QString line = QStringLiteral("barcode %1 height %2 width %3 text %4 font %5 data %6")
                           .arg(b.symbology)
                           .arg(b.height)
                           .arg(b.moduleWidth)
                           .arg(b.textPosition)
                           .arg(b.font)
                           .arg(QString::fromLatin1(b.content.toHex()).toUpper());
        if (!b.details.isEmpty())
            line += QLatin1Char(' ') + b.details;
        out(line);
    });

    PrinterServer server(printer);
    QObject::connect(&server, &PrinterServer::notice, [](const QString &line) { out(line); });
    // Queued, so the quit runs from the event loop after the current handler has finished.
    QObject::connect(&server, &PrinterServer::quitRequested, &app, &QCoreApplication::quit, Qt::QueuedConnection);

    if (parser.isSet(captureOption)) {
        QString error;
        // The capture file is set before any listener opens.
        if (!server.setCaptureFile(parser.value(captureOption), &error)) {
            err(QStringLiteral("error: capture file %1: %2").arg(parser.value(captureOption), error));
            return 2;
        }
    }
    const QString tcpText = parser.value(tcpOption);
    if (tcpText != QLatin1String("none")) {
        const auto endpoint = parseEndpoint(tcpText);
        if (!endpoint) {
            err(QStringLiteral("error: --tcp needs ADDR:PORT, got %1").arg(tcpText));
            return 2;
        }
        QString error;
        if (!server.listenTcp(endpoint->first, endpoint->second, &error)) {
            err(QStringLiteral("error: cannot listen on %1: %2").arg(tcpText, error));
            return 2;
        }
        // The actual address and port are printed, which is what shows the chosen port when 0 was
        // asked for.
        out(QStringLiteral("listening tcp %1:%2").arg(server.tcpAddress().toString()).arg(server.tcpPort()));
    }
    if (parser.isSet(ptyOption) || parser.isSet(ptyLinkOption)) {
        QString error;
        // An empty pty-link value means no link; --pty-link on its own also opens the
        // pseudo-terminal.
        if (!server.openPty(parser.value(ptyLinkOption), &error)) {
            err(QStringLiteral("error: pseudo-terminal: ") + error);
            return 2;
        }
        out(QStringLiteral("listening pty %1").arg(server.ptyPath()));
        if (!server.ptyLinkPath().isEmpty())
            out(QStringLiteral("listening pty-link %1").arg(server.ptyLinkPath()));
    }
    // Written after every listening record.
    out(QStringLiteral("ready %1").arg(QString::fromLatin1(printer.productCode())));

    // SIGINT / SIGTERM end the program the same way as "quit".
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) == 0) {
        auto *signalNotifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
        QObject::connect(signalNotifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
        std::signal(SIGINT, onSignal);
        std::signal(SIGTERM, onSignal);
    }
    // Ignored so that a write to a closed socket fails with an error instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);

    // Control lines on standard input; at its end the printer keeps running.
    QByteArray stdinBuffer;
    // Input is split on newlines, trimmed, and empty or '#' lines skipped. Every other line gets
    // exactly one reply record from server.control.
    auto *stdinNotifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, &app);
    QObject::connect(stdinNotifier, &QSocketNotifier::activated, [&] {
        char chunk[4096];
        const ssize_t got = ::read(STDIN_FILENO, chunk, sizeof chunk);
        // At end of input or on a read error the notifier is turned off; the program keeps running
        // until quit or a signal.
        if (got <= 0) {
            stdinNotifier->setEnabled(false);
            return;
        }
        stdinBuffer.append(chunk, got);
        qsizetype end;
        while ((end = stdinBuffer.indexOf('\n')) >= 0) {
            const QString line = QString::fromLocal8Bit(stdinBuffer.left(end)).trimmed();
            stdinBuffer.remove(0, end + 1);
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            out(server.control(line));
        }
        // More than 4096 bytes without a newline are dropped.
        if (stdinBuffer.size() > 4096)
            stdinBuffer.clear(); // not a control line
    });

    // exec returns after quit, whether from a control line, SIGINT or SIGTERM.
    const int rc = app.exec();
    printer.flush(); // text not cut yet comes out as a last page
    out(QStringLiteral("bye"));
    return rc;
}
