// The wireless board's set-up through the printer's USB port, end to end: the virtual printer
// (its own process) with its pseudo-terminal as the printer's virtual serial port the library
// lists (and its loopback TCP port as "USB" otherwise), the main window connected to it, and
// the wireless dialog's "Update through USB" running through the real printer library on the
// printer thread.
// Nothing but loopback and the pseudo-terminal is used: the dialog is never shown, so it never
// searches, and its board server is a recording double besides.

#include "EsperaImpressora.h"
#include "DialogDoubles.h"
#include "LanguageTable.h"
#include "RecordingHost.h"

#include "app/LibraryPrinter.h"
#include "app/TformPrincipal.h"
#include "core/PrinterLibrary.h"
#include "core/Session.h"
#include "dialogs/BoardLink.h"
#include "dialogs/TFormIPWLess.h"
#include "pages/TfrmConfiguracao.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>

#include <gtest/gtest.h>

namespace {

// The virtual printer as a child process, on a free loopback port and a pseudo-terminal, its
// settings kept in a folder so a second run can show what the first one kept.
class PrinterProcess
{
public:
    ~PrinterProcess() { stop(); }

    // Starts it and reads its endpoints; an empty text when it started, else what went wrong.
    QString start(const QString &stateFolder)
    {
        m_output.clear();
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start(QStringLiteral(VARNHOLT_VIRTUAL_PRINTER),
                        {"--tcp", "127.0.0.1:0", "--pty", "--state", stateFolder});
        if (!m_process.waitForStarted(5000))
            return QStringLiteral("virtual printer did not start");
        for (;;) {
            const QString line = readLine(10000);
            if (line.isNull())
                return QStringLiteral("no ready line: ") + m_process.readAllStandardError();
            if (line.startsWith("listening tcp "))
                tcp = line.mid(14).trimmed();
            else if (line.startsWith("listening pty "))
                pty = line.mid(14).trimmed();
            else if (line.startsWith("ready "))
                break;
        }
        if (!tcp.startsWith("127.0.0.1:") || pty.isEmpty())
            return QStringLiteral("endpoints missing: tcp '%1' pty '%2'").arg(tcp, pty);
        return {};
    }

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.write("quit\n");
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    // Sends one control line; its answer ("ok ..." / "error ..."), or an empty text after 5 s.
    QString control(const QString &line)
    {
        m_process.write((line + u'\n').toLocal8Bit());
        QDeadlineTimer deadline(5000);
        while (!deadline.hasExpired()) {
            const QString answer = readLine(int(qMax<qint64>(1, deadline.remainingTime())));
            if (answer.startsWith("ok") || answer.startsWith("error"))
                return answer;
        }
        return {};
    }

    // Whether the printer wrote `line`, so far or within `timeoutMs`.
    bool wrote(const QString &line, int timeoutMs)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (!m_output.contains(line)) {
            if (readLine(int(qMax<qint64>(1, deadline.remainingTime()))).isNull())
                return false;
        }
        return true;
    }
    const QStringList &output() const { return m_output; }

    QString tcp;
    QString pty;

private:
    QString readLine(int timeoutMs)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (!m_process.canReadLine()) {
            if (deadline.hasExpired() || !m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
                return QString();
        }
        const QString line = QString::fromLocal8Bit(m_process.readLine()).trimmed();
        m_output << line;
        return line;
    }

    QProcess m_process;
    QStringList m_output;
};

class WirelessUsbEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        const QString problem = m_printer.start(m_folder.filePath("state"));
        ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();

        // The pseudo-terminal is the virtual serial port COM9 that the library lists as the
        // printer's own; "USB" itself names the printer's TCP port.
        const QString config = m_folder.filePath("printers.conf");
        QFile f(config);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QString("usb = %1\nvirtual.9 = %2\n").arg(m_printer.tcp, m_printer.pty).toLocal8Bit());
        f.close();
        qputenv("VARNHOLT_PRINTERS_CONFIG", config.toLocal8Bit());

        m_previousFolder = QDir::currentPath();
        QDir::setCurrent(m_folder.path());
        LanguageTable::instance().reset();
        m_session = std::make_unique<Session>(m_lib, m_host);
        m_window = std::make_unique<TformPrincipal>(*m_session);
        m_dialog = std::make_unique<TFormIPWLess>(m_window.get());
        m_dialog->link().setServer(&m_boards);
        m_dialog->ligar(m_session.get(), &m_progress);
        // Wired as the program wires it.
        m_dialog->definirAoFecharPorta([this] { m_window->estadoDesconectado(); });
        m_window->show();
        settle();
        m_host.clear();
    }

    void TearDown() override
    {
        m_dialog.reset();
        m_window.reset();
        m_session.reset();
        qunsetenv("VARNHOLT_PRINTERS_CONFIG");
        QDir::setCurrent(m_previousFolder);
        m_printer.stop();
    }

    // Turns the event loop until every job posted so far has run and shown its outcome.
    void settle()
    {
        EXPECT_TRUE(esperarImpressora(m_session->printer())) << "jobs still pending after 20 s";
    }

    // Asks the printer for its wireless settings until they read `expected` (the printer
    // reads its pseudo-terminal on its own; at most 5 s).
    QString waitForWireless(const QString &expected)
    {
        QString answer;
        QDeadlineTimer deadline(5000);
        do {
            answer = m_printer.control("wireless");
            if (answer == expected)
                break;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        } while (!deadline.hasExpired());
        return answer;
    }

    QTemporaryDir m_folder;
    QString m_previousFolder;
    PrinterProcess m_printer;
    LibraryPrinter m_lib;
    RecordingHost m_host;
    RecordingBoardServer m_boards;
    InstantProgress m_progress;
    std::unique_ptr<Session> m_session;
    std::unique_ptr<TformPrincipal> m_window;
    std::unique_ptr<TFormIPWLess> m_dialog;
};

TEST_F(WirelessUsbEndToEnd, SettingsReachThePrinterAndTheWindowEndsDisconnected)
{
    // Connected over USB first, as an operator would be.
    m_window->frmConfiguracao1->btoAplicarUSB->click();
    settle();
    ASSERT_TRUE(m_session->portaAberta) << m_host.boxTexts().join(" | ").toStdString();
    ASSERT_TRUE(m_window->btoTabImpressao->isEnabled());
    ASSERT_FALSE(m_window->LB_PrinterID->isHidden());
    // The printer's own virtual serial port is listed, so "USB" is reached through it.
    EXPECT_TRUE(m_session->serialVirtual);
    m_host.clear();

    // Ad-hoc, channel 6, WPA2, "Loja" / "12345678".
    m_dialog->cbAccessMode->setCurrentIndex(1);
    m_dialog->cbAccessModeChange();
    m_dialog->cbChannel->setCurrentIndex(5);
    m_dialog->cbSecurity->setCurrentIndex(4);
    m_dialog->EditSSID->setText("Loja");
    m_dialog->edPass->setText("12345678");
    m_dialog->rbUpdateUsb->click();
    settle();
    EXPECT_TRUE(m_host.boxes.isEmpty()) << m_host.boxTexts().join(" | ").toStdString();

    const QString expected = "ok mode=1 security=4 channel=6 ssid=4C6F6A61 passphrase=3132333435363738";
    EXPECT_EQ(waitForWireless(expected).toStdString(), expected.toStdString());

    // The window side: the port is closed and the window shows no printer.
    EXPECT_FALSE(m_session->portaAberta);
    for (QPushButton *tab : {static_cast<QPushButton *>(m_window->btoTabImpressao),
                             static_cast<QPushButton *>(m_window->btoTabCodigoBarra),
                             static_cast<QPushButton *>(m_window->btoTabInfo),
                             static_cast<QPushButton *>(m_window->btoTabOutros),
                             static_cast<QPushButton *>(m_window->btoBitmap)})
        EXPECT_FALSE(tab->isEnabled()) << tab->objectName().toStdString();
    EXPECT_TRUE(m_window->btoTabConfiguracao->isEnabled());
    EXPECT_TRUE(m_window->LB_PrinterID->isHidden());
    // And the library agrees: no port is open, so a command fails at once.
    int later = -1;
    m_session->printer().run(
        m_window.get(),
        [](PrinterLibrary &library, Host &) { return library.ComandoTX(QByteArray::fromHex("1DF94300")); },
        [&later](int result) { later = result; });
    settle();
    EXPECT_EQ(later, 0);
    EXPECT_EQ(m_boards.sent.size(), 0) << "no datagram was to be sent";

    // The printer keeps them: a new run of it over the same state shows them again.
    m_printer.stop();
    const QString problem = m_printer.start(m_folder.filePath("state"));
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    EXPECT_EQ(m_printer.control("wireless").toStdString(), expected.toStdString());
}

} // namespace
