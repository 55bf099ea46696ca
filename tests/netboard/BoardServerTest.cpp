// The parts of the board server and of the adapter list that need no network traffic.
#include "AdapterAddresses.h"
#include "BoardServer.h"
#include "IpText.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Lets a test hand datagrams to the server as its sockets would.
class FedServer : public BoardServer
{
public:
    using BoardServer::deliver;
};

// A receiver that calls deliver while it is handling a datagram is not entered again. The nested
// datagrams are expected after the current handler returns, in the order they were delivered, and
// each is seen at depth 1.
TEST(BoardServerDelivery, OneDatagramAtATimeEvenWhenAReceiverReenters)
{
    FedServer server;
    std::vector<QString> events;
    int depth = 0;
    QObject::connect(&server, &BoardServer::datagramReceived,
                     [&](const QByteArray &d, const QString &peer, int binding) {
                         ++depth;
                         events.push_back(QStringLiteral("begin %1 %2 %3 depth %4")
                                              .arg(QString::fromLatin1(d), peer)
                                              .arg(binding)
                                              .arg(depth));
                         // A receiver that lets more datagrams in while it is busy.
                         if (d == "first") {
                             server.deliver("second", QStringLiteral("10.0.0.3"), 1);
                             server.deliver("third", QStringLiteral("10.0.0.4"), 0);
                         }
                         events.push_back(QStringLiteral("end %1").arg(QString::fromLatin1(d)));
                         --depth;
                     });
    server.deliver("first", QStringLiteral("10.0.0.2"), 2);
    EXPECT_EQ(events, (std::vector<QString>{
                          "begin first 10.0.0.2 2 depth 1", "end first",
                          "begin second 10.0.0.3 1 depth 1", "end second",
                          "begin third 10.0.0.4 0 depth 1", "end third"}));
    EXPECT_EQ(server.currentBinding(), 0) << "the binding of the last datagram";
}

TEST(BoardServerDelivery, BindingsAndInactiveServer)
{
    BoardServer server;
    EXPECT_EQ(server.defaultPort(), 5001);
    server.setDefaultPort(6000);
    // addBinding without a port takes the default in force at the time of the call, so this
    // binding gets 6000 while the next keeps its explicit 5001.
    server.addBinding(QStringLiteral("10.0.0.1"));
    server.addBinding(QStringLiteral("10.0.0.2"), 5001);
    ASSERT_EQ(server.bindings().size(), 2);
    EXPECT_EQ(server.bindings()[0].port, 6000);
    EXPECT_EQ(server.bindings()[1].port, 5001);
    // An inactive server lists its bindings, but a send fails and binding 0 does not report open.
    EXPECT_FALSE(server.isActive());
    EXPECT_FALSE(server.sendBroadcast("FIND"));
    EXPECT_FALSE(server.isBindingOpen(0));
    server.clearBindings();
    EXPECT_TRUE(server.bindings().isEmpty());

    // With no binding at all, activation succeeds and nothing can be sent.
    EXPECT_TRUE(server.activate());
    // Activation with an empty binding list succeeds, yet a broadcast with no bindings still
    // returns false.
    EXPECT_FALSE(server.sendBroadcast("FIND"));
    server.deactivate();
}

TEST(BoardServerDelivery, TextThatIsNoAddressIsNotBound)
{
    BoardServer server;
    // Text where an address is expected makes activate fail, fill in the error text and leave the
    // server inactive.
    server.addBinding(QStringLiteral("Operation not permitted"));
    QString error;
    EXPECT_FALSE(server.activate(&error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(server.isActive());
}

TEST(AdapterList, FilledFromTheTableInItsOrder)
{
    // The adapter whose flag is true (lo) is dropped, an adapter with no address becomes the
    // padded zero text, and the list's earlier contents are replaced rather than appended to.
    AdapterTable table;
    table.ok = true;
    table.adapters = {
        {QStringLiteral("eth1"), false, QStringLiteral("192.168.7.20")},
        {QStringLiteral("lo"), true, QStringLiteral("127.0.0.1")},
        {QStringLiteral("wlan0"), false, QString()},
        {QStringLiteral("eth0"), false, QStringLiteral("10.0.0.5")},
    };
    QStringList list{QStringLiteral("left over")};
    FillAdapterAddresses(list, table);
    EXPECT_EQ(list, (QStringList{"192.168.7.20", "  0.  0.  0.  0", "10.0.0.5"}));

    // What the search binds: the valid entries only, in list order.
    QStringList bound;
    for (const QString &address : list) {
        // The padded zero placeholder is not valid IP text, so only real addresses are bound.
        if (IsValidIpText(address))
            bound.append(address);
    }
    EXPECT_EQ(bound, (QStringList{"192.168.7.20", "10.0.0.5"}));
}

TEST(AdapterList, UnreadableTableGivesItsErrorTextAsTheOneEntry)
{
    AdapterTable table;
    // When the table could not be read, the list holds only its error text, which IsValidIpText
    // rejects, so the search binds nothing.
    table.ok = false;
    table.errorText = QStringLiteral("Cannot allocate memory");
    QStringList list{QStringLiteral("192.168.0.1")};
    FillAdapterAddresses(list, table);
    EXPECT_EQ(list, QStringList{QStringLiteral("Cannot allocate memory")});
    EXPECT_FALSE(IsValidIpText(list.first()));
}

} // namespace
