// The wired and wireless network dialogs over a recording board server and a progress window
// that returns at once: every request the dialogs would send is recorded, and the boards'
// replies are delivered by the test while the collection window "is shown".

#include "DialogDoubles.h"
#include "RecordingHost.h"
#include "RecordingPrinterLibrary.h"

#include "dialogs/BoardLink.h"
#include "dialogs/TFormIP.h"
#include "dialogs/TFormIPWLess.h"

#include "core/Session.h"

#include "BoardProtocol.h"
#include "SimulatedBoard.h"
#include "TBoardInfo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

SimulatedBoard::Settings Settings(const char *mac, quint16 port = 9100)
{
    SimulatedBoard::Settings s;
    s.mac = MacFromText(QString::fromLatin1(mac));
    s.ip = {10, 0, 0, 9};
    s.netmask = {255, 255, 255, 0};
    s.gateway = {10, 0, 0, 1};
    s.port = port;
    return s;
}

// The datagram a simulated board of the given kind sends in answer to a search.
QByteArray Report(SimulatedBoard::Kind kind, const SimulatedBoard::Settings &s)
{
    return SimulatedBoard(kind, s).report();
}

// Returns an empty string for a cell without an item, so a missing cell compares as empty instead
// of dereferencing null.
QString Cell(const QTableWidget *grid, int row, int column)
{
    const QTableWidgetItem *item = grid->item(row, column);
    return item ? item->text() : QString();
}

QString Joined(QLineEdit *a, QLineEdit *b, QLineEdit *c, QLineEdit *d)
{
    return a->text() + "." + b->text() + "." + c->text() + "." + d->text();
}

// Types into an edit and leaves it, as the operator does.
void Type(QLineEdit *edit, const QString &text)
{
    // setText alone does not emit editingFinished, so the signal is emitted by hand to run the
    // dialog's handler.
    edit->setText(text);
    emit edit->editingFinished();
}

template <typename Dialog>
class DialogFixture : public ::testing::Test
{
protected:
    // Wiring follows a fixed order. The dialog gets the session and the instant window; then its
    // link gets the recording server, local port 0 and an adapter lister. The lister returns the
    // fixture's `adapters`, which tests may change before a search.
    void SetUp() override
    {
        dialog.ligar(&session, &progress);
        dialog.link().setServer(&server);
        dialog.link().setLocalPort(0); // a free loopback port: nothing is ever sent from it
        dialog.link().setAdapterLister([this](QStringList &list) { list = adapters; });
        // Each address the dialog hands on is appended here, so a count of zero means nothing was
        // handed.
        dialog.definirDestinoEndereco([this](const QStringList &o) { handed.append(o); });
    }

    // The next showing of the collection window delivers these datagrams.
    void replies(QList<std::pair<QByteArray, QString>> datagrams)
    {
        // The datagrams are copied into the lambda. Every later showing delivers the same replies
        // until replies or `during` is set again.
        progress.during = [this, datagrams](int) {
            for (const auto &[d, peer] : datagrams)
                server.inject(d, peer);
        };
    }

    // One loopback adapter is listed by default, so a search sends one request.
    QStringList adapters{QStringLiteral("127.0.0.1")};
    RecordingPrinterLibrary lib;
    RecordingHost host;
    Session session{lib, host, PrinterThread::Mode::Inline};
    InstantProgress progress;
    RecordingBoardServer server;
    Dialog dialog;
    QList<QStringList> handed;
};

using WiredDialog = DialogFixture<TFormIP>;
using WirelessDialog = DialogFixture<TFormIPWLess>;

// ---------------------------------------------------------------- wired dialog

TEST_F(WiredDialog, CaptionsAtCreationAndShow)
{
    // The family captions are already set before FormShow. The other captions are checked after
    // it.
    EXPECT_EQ(dialog.rbBrisol->text(), "RX5500");
    EXPECT_EQ(dialog.rbKelvan->text(), "RX7300");
    dialog.FormShow();
    EXPECT_EQ(dialog.windowTitle(), "IP Address");
    EXPECT_EQ(dialog.lbPorta->text(), "Port");
    EXPECT_EQ(dialog.gridIPs->horizontalHeaderItem(2)->text(), "Port");
    EXPECT_EQ(dialog.gridIPs->horizontalHeaderItem(0)->text(), "#");
    EXPECT_EQ(dialog.btnProcurar->text(), "Search");
    EXPECT_EQ(dialog.btnAtualizarRede->text(), "Update info");
    EXPECT_EQ(dialog.btnCancel->text(), "Cancel");
}

TEST_F(WiredDialog, BrisolSearchListsReportsAndShowsTheFirstBoard)
{
    // The second board reports port 9101, and option byte 31 is changed.
    QByteArray odd = Report(SimulatedBoard::Kind::Brisol, Settings("02:3C:D4:00:00:02", 9101));
    odd[31] = char(0xFD); // an option byte outside the standard profile
    // Four replies arrive but only two are listed: the Kelvan report and the report with the
    // foreign MAC prefix are dropped.
    replies({{Report(SimulatedBoard::Kind::Brisol, Settings("02:1B:7E:20:00:01")), "10.0.0.9"},
             {odd, "10.0.0.10"},
             // A Kelvan report is not a Brisol datagram; a foreign MAC prefix neither.
             {Report(SimulatedBoard::Kind::Kelvan, Settings("02:3C:D4:00:00:03")), "10.0.0.11"},
             {Report(SimulatedBoard::Kind::Brisol, Settings("02:1B:7E:1F:00:04")), "10.0.0.12"}});
    dialog.btnProcurar->click();

    // One request for the one adapter.
    EXPECT_EQ(server.sent, QList<QByteArray>{"FIND"});
    ASSERT_EQ(dialog.gridIPs->rowCount(), 2);
    EXPECT_EQ(Cell(dialog.gridIPs, 0, 1), "10.0.0.9");
    EXPECT_EQ(Cell(dialog.gridIPs, 0, 3), "02:1B:7E:20:00:01");
    // Status column 4 reads "0" for a board in the standard profile and "1" otherwise.
    EXPECT_EQ(Cell(dialog.gridIPs, 0, 4), "0");
    EXPECT_EQ(Cell(dialog.gridIPs, 1, 2), "9101");
    EXPECT_EQ(Cell(dialog.gridIPs, 1, 4), "1") << "outside the standard profile";
    // With no row selected yet, the fields show the first listed board.
    EXPECT_EQ(Joined(dialog.edIp1, dialog.edIP2, dialog.edIP3, dialog.edIP4), "10.0.0.9");
    EXPECT_EQ(Joined(dialog.edMask1, dialog.edMask2, dialog.edMask3, dialog.edMask4), "255.255.255.0");
    EXPECT_EQ(Joined(dialog.edGw1, dialog.EdGw2, dialog.edgw3, dialog.edgw4), "10.0.0.1");
    EXPECT_EQ(dialog.edPorta->text(), "9100");
    EXPECT_FALSE(dialog.edIp1->isEnabled()) << "enabled once a row is selected";
    EXPECT_TRUE(host.boxes.isEmpty());
    // The server is no longer active once the search has ended.
    EXPECT_FALSE(server.isActive());

    // The search listens at least 1.5 s, and the interval in force is put back.
    ASSERT_EQ(progress.shownWith.size(), 1);
    // The interval in force times 50 must reach 1.5 s. For example, an interval of 30 gives
    // exactly 1500.
    EXPECT_GE(50 * progress.shownWith[0], 1500);
    // 1 is the fixture's own interval, restored after the showing.
    EXPECT_EQ(progress.interval, 1);
}

TEST_F(WiredDialog, KelvanSearchReadsPortLeastSignificantFirstAndDhcp)
{
    auto dhcp = Settings("02:3C:D4:00:00:21", 10001);
    dhcp.dhcp = true;
    // The same Kelvan report arrives twice from the same peer.
    replies({{Report(SimulatedBoard::Kind::Kelvan, dhcp), "10.0.0.21"},
             {Report(SimulatedBoard::Kind::Kelvan, dhcp), "10.0.0.21"}});
    // Choosing Kelvan enables the DHCP box.
    dialog.rbKelvan->click();
    EXPECT_TRUE(dialog.cbDHCP->isEnabled());
    dialog.btnProcurar->click();
    EXPECT_EQ(server.sent, QList<QByteArray>{"RX7300FIND"});
    EXPECT_EQ(dialog.gridIPs->rowCount(), 2) << "a Kelvan board answering twice is listed twice";
    EXPECT_EQ(dialog.edPorta->text(), "10001") << "five digits are shown whole";
    EXPECT_TRUE(dialog.cbDHCP->isChecked());
    dialog.rbBrisol->click();
    EXPECT_FALSE(dialog.cbDHCP->isEnabled());
    EXPECT_EQ(dialog.gridIPs->rowCount(), 2) << "changing the family keeps the grid";
}

TEST_F(WiredDialog, NoBoardOrNoAdapterSaysSoAndSendsNothingWithoutAdapter)
{
    // No replies are set, so the search finds nothing even though it sent its one request.
    dialog.btnProcurar->click();
    ASSERT_EQ(host.boxTexts(), QStringList{"No printer was found!"});
    EXPECT_EQ(server.sent.size(), 1);

    host.clear();
    server.sent.clear();
    // Neither adapter in this list leads to a request being sent.
    adapters = {QStringLiteral("  0.  0.  0.  0"), QStringLiteral("192.168.001.10")};
    dialog.btnProcurar->click();
    EXPECT_EQ(host.boxTexts(), QStringList{"No printer was found!"});
    EXPECT_TRUE(server.sent.isEmpty());
    // The count is still 1 from the first search, so no collection window was shown for the
    // second.
    EXPECT_TRUE(progress.shownWith.size() == 1) << "no collection window without a request";
}

TEST_F(WiredDialog, SelectionEditsAndPendingMarks)
{
    replies({{Report(SimulatedBoard::Kind::Brisol, Settings("02:1B:7E:20:00:01")), "10.0.0.9"},
             {Report(SimulatedBoard::Kind::Brisol, Settings("02:1B:7E:20:00:02", 9102)), "10.0.0.10"}});
    dialog.btnProcurar->click();
    // Selecting row 1 loads that board into the fields and enables them.
    dialog.gridIPs->setCurrentCell(1, 1);
    EXPECT_EQ(dialog.edIP4->text(), "10");
    EXPECT_EQ(dialog.edPorta->text(), "9102");
    EXPECT_TRUE(dialog.edIp1->isEnabled());
    EXPECT_TRUE(dialog.btnAtualizarRede->isEnabled());

    // Leaving a field with its value unchanged keeps the row's status at "0".
    Type(dialog.edIP4, "10"); // left without a change
    EXPECT_EQ(Cell(dialog.gridIPs, 1, 4), "0");
    // A real change updates the IP column at once and marks only that row with "1".
    Type(dialog.edIP4, "77");
    EXPECT_EQ(Cell(dialog.gridIPs, 1, 1), "10.0.0.77");
    EXPECT_EQ(Cell(dialog.gridIPs, 1, 4), "1");
    EXPECT_EQ(Cell(dialog.gridIPs, 0, 4), "0");

    // F12 shows and hides the netmask column; the status column stays hidden.
    QTest::keyClick(dialog.gridIPs, Qt::Key_F12);
    // Column 5 holds the netmask.
    EXPECT_FALSE(dialog.gridIPs->isColumnHidden(5));
    QTest::keyClick(dialog.gridIPs, Qt::Key_F12);
    EXPECT_TRUE(dialog.gridIPs->isColumnHidden(5));
    EXPECT_TRUE(dialog.gridIPs->isColumnHidden(4));

    // Clearing the grid moves the selection to no row: nothing is read from it.
    dialog.gridIPs->setRowCount(0);
    // Clearing the grid leaves the fields as they were; no row is read into them.
    EXPECT_EQ(dialog.edIP4->text(), "77");
}

TEST_F(WiredDialog, SaveSendsOnlyChangedBoardsKeepingTheirOptionsAndTakesConfirmations)
{
    // The second board reports non-default values in the option bytes named below. The save
    // request must carry them unchanged.
    QByteArray odd = Report(SimulatedBoard::Kind::Brisol, Settings("02:1B:7E:20:00:02"));
    odd[10] = char(3);        // ProfileMode
    odd[25] = char(172);      // ExtraAddress
    odd[31] = char(0xFD);     // ProfileBytes[0]
    odd[43] = char(0);        // ProfileFlag
    replies({{Report(SimulatedBoard::Kind::Brisol, Settings("02:1B:7E:20:00:01")), "10.0.0.9"},
             {odd, "10.0.0.10"}});
    dialog.btnProcurar->click();
    dialog.gridIPs->setCurrentCell(1, 1);
    Type(dialog.edIP4, "50");
    Type(dialog.edPorta, "9200");

    // Drops the search request so only the save request is counted.
    server.sent.clear();
    // The changed board confirms during the save window.
    QByteArray confirm("SETC");
    // The confirmation is "SETC" followed by the changed board's six MAC bytes.
    confirm.append(QByteArray::fromHex("021B7E200002"));
    replies({{confirm, "10.0.0.10"}});
    // Row 0 is selected before the save; the confirmation moves the selection to row 1.
    dialog.gridIPs->setCurrentCell(0, 1);
    dialog.btnAtualizarRede->click();

    // Only the changed row is sent a request; the unchanged first board gets nothing.
    ASSERT_EQ(server.sent.size(), 1) << "the unchanged board is left alone";
    const QByteArray &sett = server.sent[0];
    ASSERT_EQ(sett.size(), 48);
    // The expected request is the first 48 bytes of the board's own report with "SETT" in place of
    // the header. Offset 14 takes the typed octet 50, and offsets 23–24 hold port 9200 high byte
    // first: 0x23F0 = 9200.
    QByteArray expected = odd.left(48);
    expected.replace(0, 4, "SETT");
    expected[14] = char(50);
    expected[23] = char(0x23);
    expected[24] = char(0xF0);
    EXPECT_EQ(sett.toHex(' '), expected.toHex(' ')) << "every reported option byte is carried";
    EXPECT_EQ(progress.shownWith.last(), 340);
    EXPECT_EQ(progress.interval, 1) << "interval put back";
    EXPECT_EQ(dialog.gridIPs->currentRow(), 1) << "the confirmed board is selected";
    EXPECT_EQ(Cell(dialog.gridIPs, 1, 4), "0");
    EXPECT_FALSE(server.isActive());

    // Nothing changed since: nothing is sent again.
    server.sent.clear();
    host.clear();
    // After the confirmation no row is marked changed, so a second save sends nothing and says so.
    dialog.btnAtualizarRede->click();
    EXPECT_TRUE(server.sent.isEmpty());
    EXPECT_EQ(host.boxTexts(), QStringList{"No board was changed."});
}

TEST_F(WiredDialog, KelvanSaveCarriesDhcpAndKeepsTheFamilyTheBoardWasFoundWith)
{
    // The Kelvan board is found, DHCP is switched on, and the family buttons are then changed. The
    // request still goes out as a 34-byte Kelvan save with byte 32 set to 1.
    replies({{Report(SimulatedBoard::Kind::Kelvan, Settings("02:3C:D4:00:00:41")), "10.0.0.41"}});
    dialog.rbKelvan->click();
    dialog.btnProcurar->click();
    dialog.gridIPs->setCurrentCell(0, 1);
    dialog.cbDHCP->click();
    dialog.rbBrisol->click(); // the operator switches the family buttons afterwards
    server.sent.clear();
    // An empty list replaces the earlier replies, so the save window delivers nothing.
    replies({});
    dialog.btnAtualizarRede->click();
    ASSERT_EQ(server.sent.size(), 1);
    EXPECT_EQ(server.sent[0].size(), 34);
    EXPECT_TRUE(server.sent[0].startsWith("RX7300SAVE"));
    EXPECT_EQ(server.sent[0][32], char(1));
}

TEST_F(WiredDialog, BadValuesAreRefusedNamingTheFieldAndNothingIsSent)
{
    replies({{Report(SimulatedBoard::Kind::Brisol, Settings("02:1B:7E:20:00:01")), "10.0.0.9"}});
    dialog.btnProcurar->click();
    dialog.gridIPs->setCurrentCell(0, 1);
    // Each case gives the edit to change, a refused text and the field name the error message must
    // carry.
    struct Case
    {
        QLineEdit *edit;
        const char *text;
        const char *field;
    };
    const Case cases[] = {
        {dialog.edIp1, "300", "IP"},          // would become 44
        {dialog.edIp1, "", "IP"},
        {dialog.edMask2, "0", "Netmask"},      // 255.0.255.0 is not contiguous
        {dialog.edgw3, "256", "Gateway"},
        {dialog.edPorta, "70000", "Port"},     // would wrap to 4464
        {dialog.edPorta, "0", "Port"},
        {dialog.edPorta, "9x", "Port"},
    };
    // Each case changes one field, tries a save, checks the result, and puts the old text back so
    // the next case starts from a valid board.
    for (const Case &c : cases) {
        const QString before = c.edit->text();
        Type(c.edit, QString::fromLatin1(c.text));
        server.sent.clear();
        host.clear();
        dialog.btnAtualizarRede->click();
        EXPECT_TRUE(server.sent.isEmpty()) << c.text;
        ASSERT_EQ(host.boxes.size(), 1) << c.text;
        EXPECT_EQ(host.boxes[0].type, Host::Error);
        // The error names the field and the MAC of the board being saved.
        EXPECT_EQ(host.boxes[0].text, QStringLiteral("Invalid value: %1 (02:1B:7E:20:00:01)").arg(c.field))
            << c.text;
        Type(c.edit, before);
    }
}

TEST_F(WiredDialog, OkHandsTheAddressAndCancelDoesNot)
{
    // On an empty grid, Ok hands four empty strings.
    dialog.btnOk->click();
    ASSERT_EQ(handed.size(), 1);
    EXPECT_EQ(handed[0], (QStringList{"", "", "", ""})) << "an empty grid empties the fields";

    replies({{Report(SimulatedBoard::Kind::Brisol, Settings("02:1B:7E:20:00:01")), "10.0.0.9"}});
    dialog.btnProcurar->click();
    // Cancel hands nothing, even with a board listed.
    dialog.btnCancel->click();
    EXPECT_EQ(handed.size(), 1);
    dialog.btnOk->click();
    ASSERT_EQ(handed.size(), 2);
    // Ok now hands the first board's four octets as separate strings.
    EXPECT_EQ(handed[1], (QStringList{"10", "0", "0", "9"}));
}

// ---------------------------------------------------------------- wireless dialog

QByteArray WirelessReport(const char *mac, quint8 channel, quint8 mode, quint8 security,
                          const QByteArray &ssid, const QByteArray &pass, bool dhcp = false)
{
    auto s = Settings(mac);
    s.channel = channel;
    s.accessMode = mode;
    s.security = security;
    s.ssid = ssid;
    s.passPhrase = pass;
    s.dhcp = dhcp;
    return Report(SimulatedBoard::Kind::Wireless, s);
}

TEST_F(WirelessDialog, ReportsFillTheRadioSettingsAndDuplicatesAreIgnored)
{
    // Byte 13 is set to 2. The flood below also treats 2 as a wrong version, and this report is
    // not listed.
    QByteArray v2 = WirelessReport("02:3C:D4:00:00:39", 3, 0, 0, "x", "");
    v2[13] = 2;
    // The second report for MAC :31 comes from another peer with other values. It is ignored, and
    // the fields keep the first report's values, such as channel 6 at index 5.
    replies({{WirelessReport("02:3C:D4:00:00:31", 6, 1, 4, "Loja", "segredo!"), "10.0.0.31"},
             {WirelessReport("02:3C:D4:00:00:31", 9, 0, 0, "Outra", ""), "10.0.0.99"},
             {WirelessReport("02:3C:D4:00:00:32", 0, 0, 0, "", "", true), "10.0.0.32"},
             {v2, "10.0.0.39"}});
    dialog.btnProcurar->click();
    EXPECT_EQ(server.sent, QList<QByteArray>{"RX7300FINDv2"});
    // Two rows: boards :31 and :32.
    ASSERT_EQ(dialog.gridIPs->rowCount(), 2);
    EXPECT_EQ(dialog.cbAccessMode->currentIndex(), 1);
    EXPECT_EQ(dialog.cbChannel->currentIndex(), 5);
    EXPECT_EQ(dialog.cbSecurity->currentIndex(), 4);
    EXPECT_EQ(dialog.EditSSID->text(), "Loja");
    EXPECT_EQ(dialog.edPass->text(), "segredo!");
    EXPECT_FALSE(dialog.cbDhcp->isChecked());

    dialog.gridIPs->setCurrentCell(1, 1);
    // No item in the channel list stands for channel 0, so the index is -1.
    EXPECT_EQ(dialog.cbChannel->currentIndex(), -1) << "channel 0 selects no item";
    EXPECT_TRUE(dialog.cbDhcp->isChecked());
    EXPECT_TRUE(dialog.edIp1->isEnabled());
}

TEST_F(WirelessDialog, AccessModeRuleForTheChannelList)
{
    EXPECT_FALSE(dialog.cbChannel->isEnabled());
    // The change handler is called directly after each index change.
    dialog.cbAccessMode->setCurrentIndex(1);
    dialog.cbAccessModeChange();
    EXPECT_TRUE(dialog.cbChannel->isEnabled());
    dialog.cbChannel->setCurrentIndex(5);
    dialog.cbAccessMode->setCurrentIndex(0);
    dialog.cbAccessModeChange();
    EXPECT_FALSE(dialog.cbChannel->isEnabled());
    // Access mode 0 disables the channel list and resets it to index 0.
    EXPECT_EQ(dialog.cbChannel->currentIndex(), 0);

    // Loading a row leaves the enabled state alone.
    replies({{WirelessReport("02:3C:D4:00:00:31", 6, 1, 4, "Loja", "segredo!"), "10.0.0.31"}});
    dialog.btnProcurar->click();
    // Loading the row selects channel 6 at index 5 but does not enable the list, because access
    // mode was not changed through the handler.
    EXPECT_EQ(dialog.cbChannel->currentIndex(), 5);
    EXPECT_FALSE(dialog.cbChannel->isEnabled());
}

TEST_F(WirelessDialog, SaveSendsTheChangedBoardThenSearchesAgain)
{
    const QByteArray first = WirelessReport("02:3C:D4:00:00:31", 6, 1, 4, "Loja", "segredo!");
    const QByteArray second = WirelessReport("02:3C:D4:00:00:32", 1, 0, 0, "", "");
    replies({{first, "10.0.0.31"}, {second, "10.0.0.32"}});
    dialog.btnProcurar->click();
    dialog.gridIPs->setCurrentCell(1, 1);
    // The last octet of board :32 becomes 60.
    Type(dialog.edIP4, "60");
    server.sent.clear();
    // During the save window and the new search, only board :31 answers.
    replies({{first, "10.0.0.31"}});
    dialog.btnAtualizarRede->click();

    ASSERT_EQ(server.sent.size(), 2);
    EXPECT_EQ(server.sent[0].toHex(' '),
              (QByteArray("RX7300SAVE") + QByteArray::fromHex("023CD4000032 0F00 0A00003C FFFFFF00 0A000001 238C 00 00"))
                  .toHex(' '));
    EXPECT_EQ(server.sent[1], QByteArray("RX7300FINDv2")) << "a new search follows the save";
    // mid(1) skips the first search; the save window comes next at 340, then the new search at
    // BoardLink::SearchTickMs.
    EXPECT_EQ(progress.shownWith.mid(1), (QList<int>{340, BoardLink::SearchTickMs}));
    EXPECT_EQ(dialog.gridIPs->rowCount(), 1) << "the grid shows what the new search found";
}

TEST_F(WirelessDialog, HostileFloodDuringASearchKeepsTheValidBoards)
{
    // A fixed seed makes the flood the same on every run.
    QRandomGenerator random(15);
    const QByteArray valid = WirelessReport("02:3C:D4:00:00:31", 6, 1, 4, "Loja", "segredo!");
    int delivered = 0;
    progress.during = [&](int) {
        for (int i = 0; i < 10000; ++i) {
            QByteArray d;
            switch (i % 6) {
            case 0: // random bytes, random length
                d.resize(int(random.bounded(0, 900)));
                for (char &c : d)
                    c = char(random.bounded(256));
                break;
            case 1: // truncated report
                d = valid.left(int(random.bounded(0, 14)));
                break;
            case 2: // oversized
                // The total length runs from valid.size() + 1 to 8191 bytes.
                d = valid + QByteArray(int(random.bounded(1, 8192 - valid.size())), char(0xA5));
                // Byte 14 changes the MAC, so every oversized datagram, if accepted, adds the same
                // second board rather than new ones.
                d[14] = char(0x40); // another MAC, so it counts as one more board at most
                break;
            case 3: // the other families
                d = i % 2 ? QByteArray("RX7300FOUND") + QByteArray(30, 'x') : QByteArray("IMIN") + QByteArray(45, 1);
                break;
            case 4: // valid prefix, wrong version, garbage
                d = QByteArray("RX7300FOUNDv2") + char(random.bounded(2, 256));
                d += QByteArray(int(random.bounded(0, 300)), char(random.bounded(256)));
                break;
            default: // the valid board again: listed once
                d = valid;
                break;
            }
            // Senders cycle through 250 peer addresses.
            server.inject(d, QStringLiteral("10.0.0.%1").arg(i % 250));
            ++delivered;
        }
    };
    dialog.btnProcurar->click();
    EXPECT_EQ(delivered, 10000);
    ASSERT_GE(dialog.gridIPs->rowCount(), 1);
    // At most two rows: the valid board, plus possibly the oversized one with the changed MAC.
    EXPECT_LE(dialog.gridIPs->rowCount(), 2);
    QStringList macs;
    for (int r = 0; r < dialog.gridIPs->rowCount(); ++r)
        macs.append(Cell(dialog.gridIPs, r, 3));
    EXPECT_TRUE(macs.contains("02:3C:D4:00:00:31")) << macs.join(", ").toStdString();
}

TEST_F(WiredDialog, KelvanFloodIsCappedAndNeverReadsOutside)
{
    dialog.rbKelvan->click();
    // Each datagram is the 9-byte "RX7300FOU" followed by 0 to 39 bytes, so the lengths vary from
    // 9 to 48.
    progress.during = [&](int) {
        for (int i = 0; i < 3000; ++i)
            server.inject(QByteArray("RX7300FOU") + QByteArray(i % 40, char(i)), "10.0.0.1");
    };
    dialog.btnProcurar->click();
    // The grid stops at exactly boardgrid::MaxRows rows, although 3000 datagrams arrive.
    EXPECT_EQ(dialog.gridIPs->rowCount(), boardgrid::MaxRows);
}

} // namespace
