// The two network dialogs end to end over real sockets: this process moves into a private
// network namespace whose only adapter is one end of a veth pair, and the simulated boards
// answer from a second namespace at the other end (see main below). No datagram of these
// tests can reach an interface of the machine. Where no namespace can be made the tests skip.

#include "DialogDoubles.h"
#include "RecordingHost.h"
#include "RecordingPrinterLibrary.h"

#include "dialogs/BoardLink.h"
#include "dialogs/TFormIP.h"
#include "dialogs/TFormIPWLess.h"
#include "pages/TfrmConfiguracao.h"

#include "core/Session.h"

#include "AdapterAddresses.h"
#include "BoardServer.h"
#include "BoardSimulator.h"
#include "NetTestBed.h"
#include "PrivateNetwork.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleFactory>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>

namespace {

// The collection window over real time, but only until what the test waits for has arrived
// (at most 5 s), so no test sits through the full 1.6 s or 17 s.
class LiveProgress : public ProgressWindow
{
public:
    // Holds the interval in force. Both dialogs read and change it through intervalo and
    // definirIntervalo.
    int interval = 1;
    // With the default condition, each showing waits the full 5 s.
    std::function<bool()> until = [] { return false; };
    QList<int> shownWith;

    int intervalo() const override { return interval; }
    void definirIntervalo(int ms) override { interval = ms; }
    // Each showing records the interval in force and then waits in real time. qWaitFor keeps
    // processing events, so datagrams arriving on the dialog's sockets are handled during the
    // wait.
    void mostrarModal() override
    {
        shownWith.append(interval);
        (void)QTest::qWaitFor(until, 5000);
        // Fifty more milliseconds of events let replies that arrive right after the condition
        // turns true still be collected.
        QTest::qWait(50); // anything that arrives just after is still taken
    }
};

// Builds settings on the 10.77.0.x /24 network with the given MAC and port. The IP is left at its
// default.
SimulatedBoard::Settings Board(const char *mac, quint16 port = 9100)
{
    SimulatedBoard::Settings s;
    s.mac = MacFromText(QString::fromLatin1(mac));
    s.netmask = {255, 255, 255, 0};
    s.gateway = {10, 77, 0, 254};
    s.port = port;
    return s;
}

// Returns an empty string for a cell without an item, so a row that is not yet filled compares as
// empty rather than dereferencing null.
QString Cell(const QTableWidget *grid, int row, int column)
{
    const QTableWidgetItem *item = grid->item(row, column);
    return item ? item->text() : QString();
}

// Column 3 holds the MAC. The function returns -1 when no row carries that MAC.
int RowOfMac(const QTableWidget *grid, const QString &mac)
{
    for (int r = 0; r < grid->rowCount(); ++r) {
        if (Cell(grid, r, 3) == mac)
            return r;
    }
    return -1;
}

// setText does not emit editingFinished, so the signal is emitted by hand to run the dialog's
// handler as when the operator leaves the field.
void Type(QLineEdit *edit, const QString &text)
{
    edit->setText(text);
    emit edit->editingFinished();
}

class DialogsOverNetwork : public ::testing::Test
{
protected:
    // privatenet::bed returns null and fills `why` when no namespace can be made; the test is then
    // skipped.
    void SetUp() override
    {
        QString why;
        m_bed = privatenet::bed(&why);
        if (!m_bed)
            GTEST_SKIP() << why.toStdString() << "; dialog network tests skipped";
        privatenet::expectOnlyTheTestAdapter(*m_bed);
        // expectOnlyTheTestAdapter can fail fatally; returning here keeps the test body from
        // running on the machine's real interfaces.
        if (HasFatalFailure())
            return;
    }

    void TearDown() override { simulator.stop(); }

    // `index` chooses which of the bed's board addresses the board sends from. The returned handle
    // is used later with simulator.board().
    int addBoard(SimulatedBoard::Kind kind, const SimulatedBoard::Settings &settings, int index,
                 bool byBroadcast = false, const SimulatedBoard::Misbehaviour &misbehaviour = {})
    {
        SimulatedBoard board(kind, settings, misbehaviour);
        board.sourceAddress = m_bed->boardAddresses().at(index);
        board.answerByBroadcast = byBroadcast;
        return simulator.addBoard(board);
    }

    // The simulator runs inside the board namespace, so its replies come from the far end of the
    // veth pair.
    void start()
    {
        QString why;
        ASSERT_TRUE(simulator.start(&why, m_bed->boardNamespaceFd())) << why.toStdString();
    }

    template <typename Dialog>
    void wire(Dialog &dialog)
    {
        dialog.ligar(&session, &progress);
    }

    NetTestBed *m_bed = nullptr;
    BoardSimulator simulator;
    RecordingPrinterLibrary lib;
    RecordingHost host;
    // Inline mode keeps any printer work on the test's thread.
    Session session{lib, host, PrinterThread::Mode::Inline};
    LiveProgress progress;
};

TEST_F(DialogsOverNetwork, WiredFindsBothFamiliesSavesOneBoardAndHandsItsAddressToThePage)
{
    // Two Brisol boards at indices 0 and 1 and one Kelvan board at index 2 on port 10001. A Brisol
    // search must list only the first two.
    const int target = addBoard(SimulatedBoard::Kind::Brisol, Board("02:1B:7E:20:00:01"), 0);
    const int other = addBoard(SimulatedBoard::Kind::Brisol, Board("02:3C:D4:00:00:02", 9101), 1);
    const int kelvan = addBoard(SimulatedBoard::Kind::Kelvan, Board("02:3C:D4:00:00:03", 10001), 2);
    start();

    TFormIP dialog;
    wire(dialog);
    TfrmConfiguracao page;
    dialog.definirDestinoEndereco([&](const QStringList &o) { page.definirEnderecoEthernet(o); });

    // The real-time wait ends as soon as two rows are listed, instead of running the full
    // collection time.
    progress.until = [&] { return dialog.gridIPs->rowCount() >= 2; };
    dialog.btnProcurar->click();
    ASSERT_EQ(dialog.gridIPs->rowCount(), 2);
    const int row = RowOfMac(dialog.gridIPs, "02:1B:7E:20:00:01");
    ASSERT_GE(row, 0);
    EXPECT_EQ(Cell(dialog.gridIPs, row, 1), "10.77.0.2");

    // Change one board and save: only it takes the request, and it confirms.
    dialog.gridIPs->setCurrentCell(row, 1);
    // Changing the last octet and the port marks the selected row as changed; only that board is
    // sent a save request.
    Type(dialog.edIP4, "20");
    Type(dialog.edPorta, "9200");
    // The selection moves off the target before the save, so selecting the target again shows the
    // confirmation arrived.
    dialog.gridIPs->setCurrentCell(1 - row, 1); // the confirmation selects the saved board again
    // The wait ends when the target's status column reads "0" and the board has taken exactly one
    // save.
    progress.until = [&] { return Cell(dialog.gridIPs, row, 4) == "0" && simulator.board(target).savesTaken() == 1; };
    dialog.btnAtualizarRede->click();
    // The save window is shown with an interval of 340.
    EXPECT_EQ(progress.shownWith.last(), 340);
    EXPECT_EQ(simulator.board(target).savesTaken(), 1);
    EXPECT_EQ(simulator.board(target).settings().ip, (std::array<quint8, 4>{10, 77, 0, 20}));
    EXPECT_EQ(simulator.board(target).settings().port, 9200);
    EXPECT_EQ(simulator.board(other).savesTaken(), 0);
    EXPECT_EQ(simulator.board(kelvan).savesTaken(), 0);
    EXPECT_EQ(dialog.gridIPs->currentRow(), row);
    // Any message box raised by search or save would be listed in the failure text.
    EXPECT_TRUE(host.boxes.isEmpty()) << host.boxTexts().join(" | ").toStdString();

    // The other family.
    dialog.rbKelvan->click();
    // The Kelvan search lists only the board added at index 2.
    progress.until = [&] { return dialog.gridIPs->rowCount() >= 1; };
    dialog.btnProcurar->click();
    ASSERT_EQ(dialog.gridIPs->rowCount(), 1) << host.boxTexts().join(" | ").toStdString();
    EXPECT_EQ(Cell(dialog.gridIPs, 0, 3), "02:3C:D4:00:00:03");
    // The first listed row is loaded into the fields, so the port shows 10001.
    EXPECT_EQ(dialog.edPorta->text(), "10001");

    // Ok hands the loaded address to the page through the callback set by definirDestinoEndereco.
    // The Kelvan board, added at index 2, is expected at 10.77.0.4.
    dialog.btnOk->click();
    EXPECT_EQ(page.EdtIPConf1->text() + "." + page.EdtIPConf2->text() + "." + page.EdtIPConf3->text() + "."
                  + page.EdtIPConf4->text(),
              "10.77.0.4");
}

TEST_F(DialogsOverNetwork, RepliesByBroadcastAndByUnicastAreBothListed)
{
    // One board of each kind answers by broadcast and one by unicast; both kinds of reply must
    // reach the grid.
    addBoard(SimulatedBoard::Kind::Brisol, Board("02:1B:7E:20:00:11"), 0, /*byBroadcast=*/true);
    addBoard(SimulatedBoard::Kind::Brisol, Board("02:1B:7E:20:00:12"), 1, false);
    addBoard(SimulatedBoard::Kind::Wireless, Board("02:3C:D4:00:00:13"), 2, true);
    addBoard(SimulatedBoard::Kind::Wireless, Board("02:3C:D4:00:00:14"), 3, false);
    start();

    TFormIP wired;
    wire(wired);
    progress.until = [&] { return wired.gridIPs->rowCount() >= 2; };
    wired.btnProcurar->click();
    EXPECT_EQ(wired.gridIPs->rowCount(), 2);
    EXPECT_GE(RowOfMac(wired.gridIPs, "02:1B:7E:20:00:11"), 0) << "the broadcast reply";
    EXPECT_EQ(Cell(wired.gridIPs, RowOfMac(wired.gridIPs, "02:1B:7E:20:00:11"), 1), "10.77.0.2");
    EXPECT_GE(RowOfMac(wired.gridIPs, "02:1B:7E:20:00:12"), 0);
    // The broadcast receivers exist only while a search runs.
    EXPECT_EQ(wired.link().server().broadcastReceiverCount(), 0) << "closed after the search";

    TFormIPWLess wireless;
    wire(wireless);
    int receivers = -1;
    // The count is taken inside the wait condition, while the search is still open; by the time
    // click returns the receivers are closed.
    progress.until = [&] {
        receivers = wireless.link().server().broadcastReceiverCount();
        return wireless.gridIPs->rowCount() >= 2;
    };
    wireless.btnProcurar->click();
    EXPECT_EQ(receivers, 1) << "one receiver on the one adapter";
    EXPECT_EQ(wireless.gridIPs->rowCount(), 2);
    EXPECT_GE(RowOfMac(wireless.gridIPs, "02:3C:D4:00:00:13"), 0) << "the broadcast reply";
    EXPECT_GE(RowOfMac(wireless.gridIPs, "02:3C:D4:00:00:14"), 0);
}

TEST_F(DialogsOverNetwork, WirelessSaveChangesOneBoardAndTheNewSearchShowsIt)
{
    // Radio settings for the target board: channel 6, access mode 1, security 4, an SSID and a
    // passphrase.
    auto radio = Board("02:3C:D4:00:00:31");
    radio.channel = 6;
    radio.accessMode = 1;
    radio.security = 4;
    radio.ssid = "Loja";
    radio.passPhrase = "segredo!";
    const int target = addBoard(SimulatedBoard::Kind::Wireless, radio, 0);
    const int other = addBoard(SimulatedBoard::Kind::Wireless, Board("02:3C:D4:00:00:32"), 1);
    start();

    TFormIPWLess dialog;
    wire(dialog);
    progress.until = [&] { return dialog.gridIPs->rowCount() >= 2; };
    dialog.btnProcurar->click();
    const int row = RowOfMac(dialog.gridIPs, "02:3C:D4:00:00:31");
    ASSERT_GE(row, 0);
    dialog.gridIPs->setCurrentCell(row, 1);
    EXPECT_EQ(dialog.EditSSID->text(), "Loja");
    // Channel 6 is shown at index 5 of the channel list.
    EXPECT_EQ(dialog.cbChannel->currentIndex(), 5);
    Type(dialog.edPorta, "9400");
    dialog.cbDhcp->setChecked(true);

    // Counts the showings so far. The next showing is the save window and the one after it is the
    // new search.
    const qsizetype before = progress.shownWith.size();
    // mostrarModal appends to shownWith before calling `until`. During the save window the size is
    // therefore before + 1; during the search that follows it is larger.
    progress.until = [&] {
        // The save window: until the board took it; then the new search: until both answered.
        return progress.shownWith.size() == before + 1 ? simulator.board(target).savesTaken() == 1
                                                       : dialog.gridIPs->rowCount() >= 2;
    };
    dialog.btnAtualizarRede->click();
    EXPECT_EQ(simulator.board(target).savesTaken(), 1);
    EXPECT_EQ(simulator.board(target).settings().port, 9400);
    EXPECT_TRUE(simulator.board(target).settings().dhcp);
    EXPECT_EQ(simulator.board(other).savesTaken(), 0);
    ASSERT_EQ(dialog.gridIPs->rowCount(), 2) << "filled again by the search after the save";
    const int now = RowOfMac(dialog.gridIPs, "02:3C:D4:00:00:31");
    EXPECT_EQ(Cell(dialog.gridIPs, now, 2), "9400");
    // The refreshed row shows the saved port, and its status column reads "0".
    EXPECT_EQ(Cell(dialog.gridIPs, now, 4), "0");
}

TEST_F(DialogsOverNetwork, AFloodOfHostileDatagramsDuringASearch)
{
    addBoard(SimulatedBoard::Kind::Wireless, Board("02:3C:D4:00:00:51"), 0);
    addBoard(SimulatedBoard::Kind::Wireless, Board("02:3C:D4:00:00:52"), 1, true);
    start();

    TFormIPWLess dialog;
    wire(dialog);
    // The dialog is shown, and a timer started later repaints it every 10 ms. The tick count shows
    // whether the event loop kept running during the flood.
    dialog.show();
    int ticks = 0;
    QTimer painter;
    QObject::connect(&painter, &QTimer::timeout, [&] { ++ticks; dialog.repaint(); });

    std::atomic<int> sentCount{0};
    std::atomic<bool> done{false};
    std::thread flood;
    // The wait ends only when all 10000 datagrams have been sent and both boards are listed.
    progress.until = [&] { return done && dialog.gridIPs->rowCount() >= 2; };
    // The flood starts once the search is listening, from a plain socket on the test adapter.
    QTimer::singleShot(0, [&] {
        painter.start(10);
        flood = std::thread([&] {
            const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
            sockaddr_in to{};
            to.sin_family = AF_INET;
            to.sin_port = htons(BoardProtocol::LocalPort);
            ::inet_pton(AF_INET, "10.77.0.1", &to.sin_addr);
            // The buffer holds the longest datagram sent, 8192 + 499 bytes.
            std::vector<char> bytes(9000);
            // A linear congruential generator with a fixed seed gives the same flood on every run.
            quint32 seed = 15;
            for (int i = 0; i < 10000; ++i) {
                seed = seed * 1664525u + 1013904223u;
                // Lengths run from 0 to 899 bytes, filled from the current seed.
                std::size_t n = seed % 900;
                for (std::size_t k = 0; k < n; ++k)
                    bytes[k] = char((seed >> (k % 24)) + k);
                // Every fourth datagram, starting at i = 1, begins with the 14-byte reply prefix
                // and is at least 14 bytes long.
                if (i % 4 == 1) {
                    n = std::max<std::size_t>(n, 14);
                    std::memcpy(bytes.data(), "RX7300FOUNDv2\x02", 14);
                }
                // Every fourth datagram, starting at i = 2, is sent at 8192 to 8691 bytes,
                // whatever its content.
                if (i % 4 == 2)
                    n = 8192 + (i % 500);
                ::sendto(fd, bytes.data(), n, 0, reinterpret_cast<sockaddr *>(&to), sizeof to);
                ++sentCount;
                // A 2 ms pause every 200 sends makes 50 pauses over the flood.
                if (i % 200 == 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            ::close(fd);
            done = true;
        });
    });
    dialog.btnProcurar->click();
    // The thread exists only if the single shot ran; joining an unstarted std::thread would throw.
    if (flood.joinable())
        flood.join();
    painter.stop();
    EXPECT_EQ(sentCount.load(), 10000);
    // More than five painter ticks means timer events were processed while the flood was arriving.
    EXPECT_GT(ticks, 5) << "the window kept running its event loop";
    EXPECT_EQ(dialog.gridIPs->rowCount(), 2);
    EXPECT_GE(RowOfMac(dialog.gridIPs, "02:3C:D4:00:00:51"), 0);
    EXPECT_GE(RowOfMac(dialog.gridIPs, "02:3C:D4:00:00:52"), 0);
}

// Not a check: pictures of both dialogs with found boards, when VARNHOLT_SCREENSHOTS_DIR is set.
TEST_F(DialogsOverNetwork, Screenshots)
{
    // Without this variable the pictures are skipped.
    const QString dir = qEnvironmentVariable("VARNHOLT_SCREENSHOTS_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "set VARNHOLT_SCREENSHOTS_DIR to take the pictures";
    addBoard(SimulatedBoard::Kind::Brisol, Board("02:1B:7E:20:00:01"), 0);
    addBoard(SimulatedBoard::Kind::Brisol, Board("02:3C:D4:00:00:02", 9101), 1);
    auto radio = Board("02:3C:D4:00:00:31");
    radio.channel = 6;
    radio.accessMode = 1;
    radio.security = 4;
    radio.ssid = "Loja-Centro";
    radio.passPhrase = "segredo!";
    addBoard(SimulatedBoard::Kind::Wireless, radio, 2);
    addBoard(SimulatedBoard::Kind::Wireless, Board("02:3C:D4:00:00:32"), 3);
    start();
    // mkpath creates the directory and any missing parents.
    QDir().mkpath(dir);

    TFormIP wired;
    wire(wired);
    wired.show();
    progress.until = [&] { return wired.gridIPs->rowCount() >= 2; };
    wired.btnProcurar->click();
    // Sorting by the MAC column puts the rows in a fixed order for the picture.
    wired.gridIPs->sortItems(3);
    wired.gridIPs->setCurrentCell(0, 1);
    QTest::qWait(50);
    EXPECT_TRUE(wired.grab().save(dir + "/network-wired-dialog.png"));

    TFormIPWLess wireless;
    wire(wireless);
    wireless.show();
    progress.until = [&] { return wireless.gridIPs->rowCount() >= 2; };
    wireless.btnProcurar->click();
    wireless.gridIPs->sortItems(3);
    wireless.gridIPs->setCurrentCell(0, 1);
    QTest::qWait(50);
    EXPECT_TRUE(wireless.grab().save(dir + "/network-wireless-dialog.png"));
}

} // namespace

// Fails nothing itself: it sets up the private network and a Qt application before the tests run.
int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests (as the build does) needs no network of its own.
    if (!::testing::GTEST_FLAG(list_tests))
        privatenet::enter();
    // With no platform given, the offscreen platform is used so the dialogs need no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Varnholt Printers"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // Turns off the log category for missing translations.
    QLoggingCategory::setFilterRules(QStringLiteral("varnholt.i18n.missing=false"));
    return RUN_ALL_TESTS();
}
