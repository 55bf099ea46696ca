// The wireless set-up through the printer port: the command bytes, the checks made before it
// is composed, the job's library calls, and the dialog's button over an inline printer thread.

#include "DialogDoubles.h"
#include "RecordingHost.h"
#include "RecordingPrinterLibrary.h"

#include "dialogs/TFormIPWLess.h"
#include "dialogs/WirelessSetup.h"

#include "core/Session.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Builds a setup from mode, security, channel index, name and pass phrase in that order, so each
// case below fits on one line.
WirelessSetup Radio(int mode, int security, int channelIndex, const QString &ssid, const QString &pass)
{
    WirelessSetup s;
    s.accessMode = mode;
    s.security = security;
    s.channelIndex = channelIndex;
    s.ssid = ssid;
    s.passPhrase = pass;
    return s;
}

// The expected command is 1D F9 57 followed by five bytes (mode, security, channel, name length,
// pass length) and then the name and pass bytes.
TEST(WirelessSetupCommand, BytesOfTheExamples)
{
    // Ad-hoc, CH 6, WPA2, a 4-byte name and an 8-byte pass phrase.
    const QByteArray adhoc = WirelessSetupCommand(Radio(1, 4, 5, "Loja", "12345678"));
    // Channel index 5 becomes byte 06 in ad-hoc mode. The lengths are 04 for "Loja" and 08 for the
    // pass phrase.
    EXPECT_EQ(adhoc, QByteArray::fromHex("1DF957 01 04 06 04 08") + "Loja" + "12345678");
    // 3 header bytes + 5 parameter bytes + 4 name bytes + 8 pass bytes = 20.
    EXPECT_EQ(adhoc.size(), 20);
    // Access point: the channel byte is 0 whatever the list shows.
    EXPECT_EQ(WirelessSetupCommand(Radio(0, 0, 5, "", "")), QByteArray::fromHex("1DF957 00 00 00 00 00"));
    // In ad-hoc mode, index 10 becomes channel byte 0B, which is 11.
    EXPECT_EQ(WirelessSetupCommand(Radio(1, 0, 10, "", "")), QByteArray::fromHex("1DF957 01 00 0B 00 00"));
    // Latin-1 text goes as single bytes; the lengths are byte counts.
    EXPECT_EQ(WirelessSetupCommand(Radio(0, 3, 0, QString::fromUtf8("Café"), "abcdefgh")),
              QByteArray::fromHex("1DF957 00 03 00 04 08 436166E9") + "abcdefgh");
}

// WirelessSetupProblem returns an empty text for an accepted setup and a non-empty one otherwise.
// Each case's expected verdict is compared with that.
TEST(WirelessSetupCommand, ChecksBeforeComposing)
{
    // Sixty-four hexadecimal digits are accepted for WPA2 in place of an 8-or-more-character
    // phrase. Sixty-four 'z' characters are not.
    const QString hex64(64, u'a');
    struct Case
    {
        WirelessSetup setup;
        bool accepted;
    };
    const Case cases[] = {
        {Radio(1, 4, 5, "Loja", "12345678"), true},
        {Radio(0, 0, 0, "", ""), true},
        {Radio(0, 0, 0, QString(32, u'n'), QString(63, u'p')), true},
        {Radio(0, 0, 0, QString(33, u'n'), ""), false},          // name too long
        {Radio(0, 0, 0, QString::fromUtf8("Café☕"), ""), false}, // not single-byte
        {Radio(0, 0, 0, "tab\there", ""), false},                 // control character
        {Radio(0, 4, 0, "x", "1234567"), false},                  // WPA2 needs 8 or more
        {Radio(0, 4, 0, "x", hex64), true},                       // or 64 hexadecimal digits
        {Radio(0, 4, 0, "x", QString(64, u'z')), false},
        {Radio(0, 1, 0, "x", "abcde"), true},                     // WEP64: 5 characters
        {Radio(0, 1, 0, "x", "0123456789"), true},                //   or 10 hexadecimal digits
        {Radio(0, 1, 0, "x", "abcdef"), false},
        {Radio(0, 2, 0, "x", "abcdefghijklm"), true},             // WEP128: 13
        {Radio(0, 2, 0, "x", QString(26, u'F')), true},           //   or 26 hexadecimal digits
        {Radio(0, 2, 0, "x", "abc"), false},
        {Radio(1, 0, -1, "x", ""), false},                        // ad-hoc without a channel
        {Radio(-1, 0, 0, "x", ""), false},
        {Radio(0, 5, 0, "x", ""), false},
    };
    // On a mismatch, the name and pass phrase are printed so the failing case can be identified.
    for (const Case &c : cases)
        EXPECT_EQ(WirelessSetupProblem(c.setup).isEmpty(), c.accepted)
            << c.setup.ssid.toStdString() << " / " << c.setup.passPhrase.toStdString();
}

// Each test gets a recording library and host and a session whose printer thread runs inline. The
// tests read the recorded calls right after each call returns.
class UsbSetup : public ::testing::Test
{
protected:
    RecordingPrinterLibrary lib;
    RecordingHost host;
    Session session{lib, host, PrinterThread::Mode::Inline};
    // This is the header with all five parameters zero: access point, no security, and an empty
    // name and pass.
    const QByteArray command = QByteArray::fromHex("1DF9570000000000");
};

TEST_F(UsbSetup, SendsThroughTheVirtualSerialPortAndClosesIt)
{
    // The port starts open, so the expected calls begin with FechaPorta, closing it before the
    // search.
    session.portaAberta = true;
    // Two virtual serial ports are listed. Only the first, COM9, is opened.
    lib.scriptReply("FoundSerialVirtual0", "COM9\r\nCOM12\r\n");
    const UsbSetupOutcome out = RunUsbSetup(lib, host, session, command);
    EXPECT_EQ(out.result, UsbSetupOutcome::Result::Sent);
    EXPECT_EQ(lib.names(), (QStringList{"FechaPorta", "FoundSerialVirtual", "ConfiguraModeloImpressora",
                                        "IniciaPorta", "ComandoTX", "FechaPorta"}));
    EXPECT_EQ(lib.calls[2].args.value(0).toInt(), 7);
    EXPECT_EQ(lib.calls[3].bytes, QByteArray("COM9"));
    EXPECT_EQ(lib.sent(), QList<QByteArray>{command});
    // After sending, the session is left with the port closed. It also records that a virtual
    // serial port was used.
    EXPECT_FALSE(session.portaAberta);
    EXPECT_TRUE(session.serialVirtual);
    EXPECT_TRUE(host.boxes.isEmpty());
}

TEST_F(UsbSetup, FailuresSayWhatHappenedAndNeverSendOnAClosedPort)
{
    // No USB printer: nothing is sent.
    lib.script("FoundSerialVirtual", {0});
    // The search returns 0, so the run stops before any port is opened or any byte is sent.
    EXPECT_EQ(RunUsbSetup(lib, host, session, command).result, UsbSetupOutcome::Result::NoUsbPrinter);
    EXPECT_EQ(lib.count("ComandoTX"), 0);
    EXPECT_EQ(lib.count("IniciaPorta"), 0);
    EXPECT_EQ(host.boxTexts(), QStringList{"No USB printer was found."});

    // The port does not open.
    lib.clear();
    host.clear();
    lib.scriptReply("FoundSerialVirtual0", "COM9\r\n");
    lib.script("IniciaPorta", {0});
    EXPECT_EQ(RunUsbSetup(lib, host, session, command).result, UsbSetupOutcome::Result::PortError);
    EXPECT_EQ(lib.count("ComandoTX"), 0);
    // Even when the port fails to open, the last library call is FechaPorta.
    EXPECT_EQ(lib.names().last(), "FechaPorta");
    EXPECT_EQ(host.boxTexts(), QStringList{"Initialization port error"});

    // The bytes do not go.
    lib.clear();
    host.clear();
    lib.scriptReply("FoundSerialVirtual0", "COM9\r\n");
    lib.script("ComandoTX", {0});
    EXPECT_EQ(RunUsbSetup(lib, host, session, command).result, UsbSetupOutcome::Result::NotSent);
    EXPECT_EQ(lib.names().last(), "FechaPorta");
    EXPECT_EQ(host.boxTexts(), QStringList{"Communication error"});
    // The last cursor change recorded on the host is false after a failed send.
    EXPECT_EQ(host.cursor.last(), false);
}

TEST_F(UsbSetup, TheButtonRefusesBadTextAndEndsDisconnected)
{
    TFormIPWLess dialog;
    InstantProgress progress;
    dialog.ligar(&session, &progress);
    int closed = 0;
    dialog.definirAoFecharPorta([&] { ++closed; });

    // Security index 4 is WPA2, so the 5-character phrase "curta" is below the 8 required.
    dialog.cbSecurity->setCurrentIndex(4);
    dialog.EditSSID->setText("Loja");
    dialog.edPass->setText("curta");
    dialog.rbUpdateUsb->click();
    // The refusal is an error box shown before any library call. The close callback does not fire.
    EXPECT_TRUE(lib.calls.isEmpty()) << "refused before the port is touched";
    ASSERT_EQ(host.boxes.size(), 1);
    EXPECT_EQ(host.boxes[0].type, Host::Error);
    EXPECT_EQ(closed, 0);

    host.clear();
    lib.scriptReply("FoundSerialVirtual0", "COM9\r\n");
    dialog.cbAccessMode->setCurrentIndex(1);
    // The test calls the mode handler itself after the index changes, then picks channel index 5.
    dialog.cbAccessModeChange();
    dialog.cbChannel->setCurrentIndex(5);
    dialog.edPass->setText("12345678");
    dialog.rbUpdateUsb->click();
    // This is the same command as the first ad-hoc example.
    EXPECT_EQ(lib.sent(), QList<QByteArray>{QByteArray::fromHex("1DF957 01 04 06 04 08") + "Loja12345678"});
    // A successful update through USB runs the close callback once.
    EXPECT_EQ(closed, 1) << "the window is told the port is closed";
    EXPECT_TRUE(host.boxes.isEmpty());
}

} // namespace
