// The board search and save over real sockets, inside a private network made by the test:
// this process moves into a new network namespace (see main below) whose only adapter is one
// end of a veth pair; the simulated boards live in a second namespace at the other end. No
// datagram of these tests can reach an interface of the machine.

#include "AdapterAddresses.h"
#include "BoardReports.h"
#include "BoardServer.h"
#include "BoardSimulator.h"
#include "IpText.h"
#include "NetTestBed.h"
#include "PrivateNetwork.h"
#include "SaveRequest.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Each Got holds one datagram as the server delivered it, the sender's address as text, and the
// index of the binding it arrived on.
struct Got
{
    QByteArray datagram;
    QString peer;
    int binding;
};

SimulatedBoard::Settings Board(const char *mac, const char *ip, quint16 port = 9100)
{
    SimulatedBoard::Settings s;
    s.mac = MacFromText(QString::fromLatin1(mac));
    QStringList octets = QString::fromLatin1(ip).split(u'.');
    for (int i = 0; i < 4; ++i)
        s.ip[i] = quint8(octets[i].toInt());
    s.netmask = {255, 255, 255, 0};
    s.gateway = {10, 77, 0, 254};
    s.port = port;
    return s;
}

// Each test gets the shared private network, its own simulator and its own server. Every datagram
// the server delivers is appended to m_got in arrival order.
class BoardNetwork : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString why;
        // When the private network cannot be set up, bed returns null with a reason, and the test
        // is skipped rather than failed.
        m_bed = privatenet::bed(&why);
        if (!m_bed)
            GTEST_SKIP() << why.toStdString() << "; socket tests skipped";
        // If this check fails fatally, set-up stops here, before any socket is opened.
        privatenet::expectOnlyTheTestAdapter(*m_bed);
        if (HasFatalFailure())
            return;

        // The lambda captures `this`, so every delivery lands in this fixture's m_got.
        QObject::connect(&m_server, &BoardServer::datagramReceived,
                         [this](const QByteArray &d, const QString &peer, int binding) {
                             m_got.push_back(Got{d, peer, binding});
                         });
    }

    void TearDown() override { m_simulator.stop(); }

    // The board at the index-th test address.
    int addBoard(SimulatedBoard::Kind kind, const SimulatedBoard::Settings &settings,
                 const SimulatedBoard::Misbehaviour &misbehaviour, int index)
    {
        // The board answers from the index-th board address of the network, so tests can tell
        // boards apart by peer address. The returned number is the simulator's index for the
        // board, which tests later pass to board().
        SimulatedBoard board(kind, settings, misbehaviour);
        board.sourceAddress = m_bed->boardAddresses().at(index);
        return m_simulator.addBoard(board);
    }

    void startSimulator()
    {
        QString why;
        // The simulator runs inside the boards' namespace, reached through that namespace's file
        // descriptor. Every test adds its boards before this call.
        ASSERT_TRUE(m_simulator.start(&why, m_bed->boardNamespaceFd())) << why.toStdString();
    }

    // The dialogs' search: bindings from the adapter list, activate, one request.
    void activateFromAdapters()
    {
        // As in the dialogs, each adapter address that passes IsValidIpText becomes a binding on
        // the local port. Bindings are cleared first, so calling this twice does not add
        // duplicates.
        QStringList adapters;
        ListAdapterAddresses(adapters);
        m_server.setDefaultPort(BoardProtocol::LocalPort);
        m_server.clearBindings();
        for (const QString &address : adapters) {
            if (IsValidIpText(address))
                m_server.addBinding(address, BoardProtocol::LocalPort);
        }
        QString error;
        ASSERT_TRUE(m_server.activate(&error)) << error.toStdString();
    }

    // Sends one request and waits until `count` datagrams have been delivered in all.
    bool sendAndCollect(const QByteArray &request, int count)
    {
        // Counting the requests first means the wait below confirms that this request arrived, not
        // an earlier one.
        const int requestsBefore = int(m_simulator.received().size());
        if (!m_server.sendBroadcast(request))
            return false;
        if (!m_simulator.waitForReceived(requestsBefore + 1, 5000))
            return false;
        // `count` is the total size of m_got, not the number of new datagrams, which is why tests
        // clear m_got before a later exchange. qWaitFor keeps processing events, so the server's
        // signal can fire while it waits.
        return QTest::qWaitFor([&] { return int(m_got.size()) >= count; }, 5000);
    }

    NetTestBed *m_bed = nullptr;
    BoardSimulator m_simulator;
    BoardServer m_server;
    std::vector<Got> m_got;
};

TEST_F(BoardNetwork, AdapterTableShowsOnlyTheNamespaceAdapters)
{
    const AdapterTable table = ReadAdapterTable();
    ASSERT_TRUE(table.ok);
    // Inside the namespace, only loopback and the test end of the veth pair are visible.
    ASSERT_EQ(table.adapters.size(), 2u);
    EXPECT_EQ(table.adapters[0].name, QStringLiteral("lo"));
    EXPECT_TRUE(table.adapters[0].loopback);
    EXPECT_EQ(table.adapters[1].name, QStringLiteral("veth0"));
    EXPECT_EQ(table.adapters[1].firstIpv4, m_bed->hostAddress());

    // Adapters without an IPv4 address give the placeholder, which is never bound.
    ASSERT_EQ(QProcess::execute("ip", {"link", "add", "vethx", "type", "veth", "peer", "name", "vethy"}), 0);
    QStringList adapters;
    ListAdapterAddresses(adapters);
    QProcess::execute("ip", {"link", "del", "vethx"});
    // In the placeholder text, each octet is padded to three characters.
    const QString none = QStringLiteral("  0.  0.  0.  0");
    // The expected list holds no loopback entry: the host address and then one placeholder for
    // each end of the new pair.
    EXPECT_EQ(adapters, (QStringList{m_bed->hostAddress(), none, none}));
}

TEST_F(BoardNetwork, BrisolSearchCollectsEveryReportWithItsPeerAddress)
{
    // Four answers are awaited from these five boards, because the Kelvan board ignores "FIND".
    // The parser then drops the foreign-prefix one, which leaves three.
    addBoard(SimulatedBoard::Kind::Brisol, Board("02:1B:7E:20:00:01", "10.77.0.2"), {}, 0);
    addBoard(SimulatedBoard::Kind::Brisol, Board("02:3C:D4:00:00:07", "10.77.0.3", 9101), {}, 1);
    // Foreign MAC prefix: on the wire, but not a board of this family.
    addBoard(SimulatedBoard::Kind::Brisol, Board("02:1B:7E:1F:00:02", "10.77.0.4"), {}, 2);
    // A short report: fields past the cut read as zero.
    SimulatedBoard::Misbehaviour cut;
    cut.truncateTo = 24;
    addBoard(SimulatedBoard::Kind::Brisol, Board("02:3C:D4:00:00:08", "10.77.0.5"), cut, 3);
    // A Kelvan board does not answer "FIND".
    addBoard(SimulatedBoard::Kind::Kelvan, Board("02:3C:D4:00:00:09", "10.77.0.6"), {}, 4);
    startSimulator();

    activateFromAdapters();
    // The only binding is veth0's address, since the placeholder and loopback give none.
    ASSERT_EQ(m_server.bindings().size(), 1);
    ASSERT_TRUE(sendAndCollect("FIND", 4));
    m_server.deactivate();

    // Exactly one request reached the wire, and it came from the host end.
    ASSERT_EQ(m_simulator.received().size(), 1);
    EXPECT_EQ(m_simulator.received()[0].datagram, QByteArray("FIND"));
    EXPECT_EQ(m_simulator.received()[0].peerAddress, m_bed->hostAddress());

    std::map<QString, BrisolDatagram> byPeer;
    for (const Got &g : m_got) {
        EXPECT_EQ(g.binding, 0);
        if (const auto d = ParseBrisolDatagram(g.datagram))
            byPeer[g.peer] = *d;
    }
    ASSERT_EQ(byPeer.size(), 3u) << "the foreign prefix is dropped";
    const BrisolDatagram &first = byPeer.at("10.77.0.2");
    EXPECT_EQ(first.kind, BrisolDatagram::Kind::Report);
    EXPECT_EQ(first.report.macText, QStringLiteral("02:1B:7E:20:00:01"));
    EXPECT_EQ(first.report.port, 9100);
    EXPECT_EQ(first.report.netmaskText, QStringLiteral("255.255.255.0"));
    EXPECT_EQ(first.report.gatewayText, QStringLiteral("10.77.0.254"));
    EXPECT_TRUE(TBoardInfo::SameAsStandardProfile(first.record));
    EXPECT_EQ(byPeer.at("10.77.0.3").report.port, 9101);
    const BrisolDatagram &shortOne = byPeer.at("10.77.0.5");
    EXPECT_EQ(shortOne.report.macText, QStringLiteral("02:3C:D4:00:00:08"));
    // 9100 is 0x238C, so the expected 0x2300 is that port with its low byte read as zero after the
    // cut.
    EXPECT_EQ(shortOne.report.port, 0x2300);
    EXPECT_FALSE(TBoardInfo::SameAsStandardProfile(shortOne.record));
}

TEST_F(BoardNetwork, KelvanSearchListsADuplicateTwice)
{
    // The three datagrams awaited are one from the first board and two from the repeating one.
    // Only Kelvan reports are parsed, so a Brisol datagram would not be counted.
    addBoard(SimulatedBoard::Kind::Kelvan, Board("02:3C:D4:00:00:21", "10.77.0.2", 9100), {}, 0);
    SimulatedBoard::Misbehaviour twice;
    twice.repeat = 2;
    auto dhcp = Board("02:3C:D4:00:00:22", "10.77.0.3", 515);
    dhcp.dhcp = true;
    addBoard(SimulatedBoard::Kind::Kelvan, dhcp, twice, 1);
    addBoard(SimulatedBoard::Kind::Brisol, Board("02:1B:7E:20:00:01", "10.77.0.4"), {}, 2);
    startSimulator();

    activateFromAdapters();
    ASSERT_TRUE(sendAndCollect("RX7300FIND", 3));
    m_server.deactivate();

    std::vector<std::pair<QString, BoardReport>> reports;
    for (const Got &g : m_got) {
        if (const auto r = ParseKelvanReport(g.datagram))
            reports.emplace_back(g.peer, *r);
    }
    ASSERT_EQ(reports.size(), 3u);
    int fromSecond = 0;
    for (const auto &[peer, report] : reports) {
        if (peer == u"10.77.0.2") {
            EXPECT_EQ(report.macText, QStringLiteral("02:3C:D4:00:00:21"));
            EXPECT_EQ(report.port, 9100);
            EXPECT_FALSE(report.dhcp);
        } else {
            ASSERT_EQ(peer, QStringLiteral("10.77.0.3"));
            EXPECT_EQ(report.macText, QStringLiteral("02:3C:D4:00:00:22"));
            EXPECT_EQ(report.port, 515);
            EXPECT_TRUE(report.dhcp);
            EXPECT_EQ(report.netmaskText, QStringLiteral("255.255.255.0"));
            EXPECT_EQ(report.gatewayText, QStringLiteral("10.77.0.254"));
            ++fromSecond;
        }
    }
    // The repeated report is not merged: the second board appears twice.
    EXPECT_EQ(fromSecond, 2);
}

TEST_F(BoardNetwork, WirelessSearchDecodesRadioSettingsAndCutsOverlongDatagrams)
{
    auto radio = Board("02:3C:D4:00:00:31", "10.77.0.2", 9100);
    radio.netmask = {255, 255, 252, 0};
    radio.gateway = {10, 77, 1, 254};
    radio.dhcp = true;
    radio.channel = 11;
    radio.accessMode = 1;
    radio.security = 3;
    radio.ssid = "Loja-Centro";
    radio.passPhrase = "palavra passe";
    addBoard(SimulatedBoard::Kind::Wireless, radio, {}, 0);
    SimulatedBoard::Misbehaviour overlong;
    // The padded board sends a datagram longer than MaxDatagramSize, and the test expects it to be
    // delivered cut to exactly that size. The version-2 board answers, but its report does not
    // parse.
    overlong.padTo = 9000;
    addBoard(SimulatedBoard::Kind::Wireless, Board("02:3C:D4:00:00:32", "10.77.0.3"), overlong, 1);
    SimulatedBoard::Misbehaviour wrongVersion;
    wrongVersion.version = 2;
    addBoard(SimulatedBoard::Kind::Wireless, Board("02:3C:D4:00:00:33", "10.77.0.4"), wrongVersion, 2);
    startSimulator();

    activateFromAdapters();
    // Three datagrams are awaited, one per board, even though only two parse.
    ASSERT_TRUE(sendAndCollect("RX7300FINDv2", 3));
    m_server.deactivate();

    std::map<QString, WirelessReport> byPeer;
    for (const Got &g : m_got) {
        EXPECT_LE(g.datagram.size(), BoardProtocol::MaxDatagramSize);
        if (g.peer == u"10.77.0.3") {
            EXPECT_EQ(g.datagram.size(), BoardProtocol::MaxDatagramSize);
        }
        if (const auto r = ParseWirelessReport(g.datagram))
            byPeer[g.peer] = *r;
    }
    ASSERT_EQ(byPeer.size(), 2u) << "version 02 is ignored";
    const WirelessReport &r = byPeer.at("10.77.0.2");
    EXPECT_EQ(r.macText, QStringLiteral("02:3C:D4:00:00:31"));
    EXPECT_EQ(r.netmaskText, QStringLiteral("255.255.252.0"));
    EXPECT_EQ(r.gatewayText, QStringLiteral("10.77.1.254"));
    EXPECT_EQ(r.port, 9100);
    EXPECT_TRUE(r.dhcp);
    EXPECT_EQ(r.channel, 11);
    EXPECT_EQ(r.accessMode, 1);
    EXPECT_EQ(r.security, 3);
    EXPECT_EQ(r.ssid, QStringLiteral("Loja-Centro"));
    EXPECT_EQ(r.passPhrase, QStringLiteral("palavra passe"));
    EXPECT_EQ(byPeer.at("10.77.0.3").macText, QStringLiteral("02:3C:D4:00:00:32"));
}

TEST_F(BoardNetwork, BrisolSaveReachesTheAddressedBoardWhichConfirms)
{
    // The indices returned here are used later to ask each board how many saves it took.
    const int target = addBoard(SimulatedBoard::Kind::Brisol, Board("02:1B:7E:20:00:01", "10.77.0.2"), {}, 0);
    const int other = addBoard(SimulatedBoard::Kind::Brisol, Board("02:1B:7E:20:00:02", "10.77.0.3"), {}, 1);
    startSimulator();

    activateFromAdapters();
    ASSERT_TRUE(sendAndCollect("FIND", 2));
    m_server.deactivate();
    // Clearing m_got means the next sendAndCollect counts only the confirmation.
    m_got.clear();

    const auto request = BuildSaveRequest(BoardFamily::Brisol, QStringLiteral("9200"),
                                          QStringLiteral("02:1B:7E:20:00:01"),
                                          QStringLiteral("10.77.0.20"), QStringLiteral("255.255.0.0"),
                                          QStringLiteral("10.77.0.1"), false);
    ASSERT_TRUE(request);
    QString error;
    // Activating again without adding bindings reuses the ones set by activateFromAdapters,
    // because deactivate keeps them.
    ASSERT_TRUE(m_server.activate(&error)) << error.toStdString(); // bindings of the last search
    ASSERT_TRUE(sendAndCollect(*request, 1));

    // The request left byte for byte; only the addressed board took it and confirmed.
    EXPECT_EQ(m_simulator.received().last().datagram, *request);
    EXPECT_EQ(m_simulator.received().last().datagram.size(), 48);
    EXPECT_EQ(m_simulator.board(target).savesTaken(), 1);
    EXPECT_EQ(m_simulator.board(other).savesTaken(), 0);
    ASSERT_EQ(m_got.size(), 1u);
    EXPECT_EQ(m_got[0].peer, QStringLiteral("10.77.0.2"));
    const auto confirmation = ParseBrisolDatagram(m_got[0].datagram);
    ASSERT_TRUE(confirmation);
    EXPECT_EQ(confirmation->kind, BrisolDatagram::Kind::Confirmation);
    EXPECT_EQ(confirmation->report.macText, QStringLiteral("02:1B:7E:20:00:01"));

    // The next search shows the new settings.
    m_got.clear();
    // The server is still active from the save, so this search needs no new activation. Clearing
    // m_got first makes the count of 2 refer to this search only.
    ASSERT_TRUE(sendAndCollect("FIND", 2));
    m_server.deactivate();
    bool seen = false;
    for (const Got &g : m_got) {
        const auto d = ParseBrisolDatagram(g.datagram);
        ASSERT_TRUE(d);
        if (d->report.macText == u"02:1B:7E:20:00:01") {
            seen = true;
            EXPECT_EQ(d->report.port, 9200);
            EXPECT_EQ(d->report.netmaskText, QStringLiteral("255.255.0.0"));
            // The record carries the new IP sent in the request.
            EXPECT_EQ(d->record.Ip, (std::array<quint8, 4>{10, 77, 0, 20}));
            EXPECT_TRUE(TBoardInfo::SameAsStandardProfile(d->record));
        }
    }
    EXPECT_TRUE(seen);
}

TEST_F(BoardNetwork, KelvanSaveReachesWiredAndWirelessBoards)
{
    const int wired = addBoard(SimulatedBoard::Kind::Kelvan, Board("02:3C:D4:00:00:41", "10.77.0.2"), {}, 0);
    const int radio = addBoard(SimulatedBoard::Kind::Wireless, Board("02:3C:D4:00:00:42", "10.77.0.3"), {}, 1);
    startSimulator();
    activateFromAdapters();

    // This overload takes the port as a number rather than text. Each request is built for one
    // board's MAC address.
    const auto toWired = BuildSaveRequest(BoardFamily::Kelvan, 9300, "02:3C:D4:00:00:41", "10.77.0.40",
                                          "255.255.255.128", "10.77.0.1", true);
    const auto toRadio = BuildSaveRequest(BoardFamily::Kelvan, 9400, "02:3C:D4:00:00:42", "10.77.0.41",
                                          "255.255.0.0", "10.77.0.254", false);
    ASSERT_TRUE(toWired && toRadio);
    ASSERT_TRUE(m_server.sendBroadcast(*toWired));
    ASSERT_TRUE(m_server.sendBroadcast(*toRadio));
    // The test waits until both save requests have reached the simulator, and each board then
    // counts one save.
    ASSERT_TRUE(m_simulator.waitForReceived(2, 5000));
    EXPECT_EQ(m_simulator.received()[0].datagram, *toWired);
    EXPECT_EQ(m_simulator.received()[0].datagram.size(), 34);
    EXPECT_EQ(m_simulator.board(wired).savesTaken(), 1);
    EXPECT_EQ(m_simulator.board(radio).savesTaken(), 1);

    // The counts are totals over m_got, so after the second call m_got[0] holds the wired report
    // and m_got[1] the wireless one.
    ASSERT_TRUE(sendAndCollect("RX7300FIND", 1));
    ASSERT_TRUE(sendAndCollect("RX7300FINDv2", 2));
    m_server.deactivate();
    const auto wiredReport = ParseKelvanReport(m_got[0].datagram);
    ASSERT_TRUE(wiredReport);
    EXPECT_EQ(wiredReport->port, 9300);
    EXPECT_EQ(wiredReport->netmaskText, QStringLiteral("255.255.255.128"));
    EXPECT_TRUE(wiredReport->dhcp);
    const auto radioReport = ParseWirelessReport(m_got[1].datagram);
    ASSERT_TRUE(radioReport);
    EXPECT_EQ(radioReport->port, 9400);
    EXPECT_EQ(radioReport->netmaskText, QStringLiteral("255.255.0.0"));
    EXPECT_EQ(radioReport->gatewayText, QStringLiteral("10.77.0.254"));
    EXPECT_FALSE(radioReport->dhcp);
}

// The repeating board sends three datagrams, so more deliveries can be pending when the first
// receiver shuts the server down.
TEST_F(BoardNetwork, AReceiverMayDeactivateTheServer)
{
    SimulatedBoard::Misbehaviour thrice;
    thrice.repeat = 3;
    addBoard(SimulatedBoard::Kind::Kelvan, Board("02:3C:D4:00:00:51", "10.77.0.2"), thrice, 0);
    startSimulator();
    activateFromAdapters();

    int delivered = 0;
    // The flag starts true and is ANDed once per later delivery, so it stays true if no later
    // delivery arrives.
    bool laterOnesSeeAClosedSocket = true;
    QObject::connect(&m_server, &BoardServer::datagramReceived,
                     [&](const QByteArray &, const QString &, int binding) {
                         // This handler runs inside the server's own signal, so it shows that
                         // deactivating from a receiver is allowed.
                         if (++delivered == 1)
                             m_server.deactivate();
                         else
                             laterOnesSeeAClosedSocket &= !m_server.isBindingOpen(binding);
                     });
    ASSERT_TRUE(m_server.sendBroadcast("RX7300FIND"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return delivered >= 1; }, 5000));
    EXPECT_FALSE(m_server.isActive());
    EXPECT_TRUE(laterOnesSeeAClosedSocket);

    // The port is free again at once.
    QString error;
    // Binding again right away succeeds, which shows that deactivation released the port.
    EXPECT_TRUE(m_server.activate(&error)) << error.toStdString();
    m_server.deactivate();
}

// A plain socket that holds an address and port, without sharing.
class PortHolder
{
public:
    // No reuse option is set, so a server binding the same port afterwards must fail. inet_pton's
    // result is not checked, so the address must be valid dotted text.
    PortHolder(const char *address, quint16 port)
    {
        m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        ::inet_pton(AF_INET, address, &a.sin_addr);
        // If either the socket or the bind failed, m_bound stays false.
        m_bound = m_fd >= 0 && ::bind(m_fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0;
    }
    ~PortHolder()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool bound() const { return m_bound; }
    // Sends one datagram to a local address of this namespace.
    bool sendTo(const char *address, quint16 port, const QByteArray &d) const
    {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        ::inet_pton(AF_INET, address, &a.sin_addr);
        // sendto reports the bytes sent, so the call counts as a success only when the whole
        // datagram left.
        return ::sendto(m_fd, d.constData(), std::size_t(d.size()), 0,
                        reinterpret_cast<sockaddr *>(&a), sizeof a) == d.size();
    }

private:
    int m_fd = -1;
    bool m_bound = false;
};

TEST_F(BoardNetwork, BindOnATakenPortGivesTheSocketLayersText)
{
    // The port is held once on the host address and once on the wildcard address, and each must
    // make the server's bind fail with the same text.
    for (const char *holderAddress : {"10.77.0.1", "0.0.0.0"}) {
        BoardServer server;
        server.addBinding(m_bed->hostAddress());
        {
            PortHolder holder(holderAddress, BoardProtocol::LocalPort);
            ASSERT_TRUE(holder.bound());
            QString error;
            EXPECT_FALSE(server.activate(&error)) << holderAddress;
            EXPECT_EQ(error, QStringLiteral("Could not bind socket. Address and port are already in use."));
            EXPECT_FALSE(server.isActive());
            EXPECT_FALSE(server.sendBroadcast("FIND"));
        }
        QString error;
        EXPECT_TRUE(server.activate(&error)) << error.toStdString();
        server.deactivate();
    }

    // An address that is not this machine's cannot be bound either.
    BoardServer server;
    server.addBinding(m_bed->hostAddress());
    server.addBinding(QStringLiteral("192.0.2.7"));
    QString error;
    EXPECT_FALSE(server.activate(&error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(server.isBindingOpen(0)) << "a failed activation closes every socket";
    // Activation also accepts a null error pointer and still reports failure.
    EXPECT_TRUE(server.activate(nullptr) == false);
}

TEST_F(BoardNetwork, RequestsLeaveFromTheBindingTheLastDatagramArrivedOn)
{
    // A second address on the test adapter, so the server has two bindings.
    ASSERT_EQ(QProcess::execute("ip", {"addr", "add", "10.77.0.99/24", "dev", "veth0"}), 0);
    // The destructor removes the extra address even when an ASSERT leaves the test early.
    struct Cleanup
    {
        ~Cleanup() { QProcess::execute("ip", {"addr", "del", "10.77.0.99/24", "dev", "veth0"}); }
    } cleanup;
    startSimulator();

    m_server.addBinding(QStringLiteral("10.77.0.1"));
    m_server.addBinding(QStringLiteral("10.77.0.99"));
    QString error;
    ASSERT_TRUE(m_server.activate(&error)) << error.toStdString();
    EXPECT_EQ(m_server.currentBinding(), 0);
    ASSERT_TRUE(m_server.sendBroadcast("FIND"));
    ASSERT_TRUE(m_simulator.waitForReceived(1, 5000));
    EXPECT_EQ(m_simulator.received()[0].peerAddress, QStringLiteral("10.77.0.1"));

    // A datagram arriving on the second binding makes it the current one.
    PortHolder sender("10.77.0.1", 0);
    ASSERT_TRUE(sender.sendTo("10.77.0.99", BoardProtocol::LocalPort, "hello"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_got.empty(); }, 5000));
    EXPECT_EQ(m_got[0].binding, 1);
    EXPECT_EQ(m_got[0].peer, QStringLiteral("10.77.0.1"));
    EXPECT_EQ(m_server.currentBinding(), 1);
    ASSERT_TRUE(m_server.sendBroadcast("FIND"));
    ASSERT_TRUE(m_simulator.waitForReceived(2, 5000));
    EXPECT_EQ(m_simulator.received()[1].peerAddress, QStringLiteral("10.77.0.99"));

    // Reactivation starts again from the first binding.
    m_server.deactivate();
    // After deactivation, the second binding's socket is closed as well.
    EXPECT_FALSE(m_server.isBindingOpen(1));
    ASSERT_TRUE(m_server.activate(&error));
    EXPECT_EQ(m_server.currentBinding(), 0);
    m_server.deactivate();
}

} // namespace

// InitGoogleTest removes its own flags from argv first. privatenet::enter then moves the whole
// process into the new namespace before QCoreApplication is created and before any test runs.
int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests (as the build does) needs no network of its own.
    if (!::testing::GTEST_FLAG(list_tests))
        privatenet::enter();
    // The application object provides the event loop that qWaitFor and the server's sockets rely
    // on.
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
