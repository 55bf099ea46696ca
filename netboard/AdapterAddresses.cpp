/*
 * Reads the system's interface list and turns it into the addresses the board search binds to.
 * ReadAdapterTable groups getifaddrs entries into one AdapterEntry per interface in first-seen
 * order; FillAdapterAddresses then drops loopback adapters and writes one text per remaining
 * adapter, or the error text when reading failed.
 */
#include "AdapterAddresses.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cerrno>
#include <cstring>

AdapterTable ReadAdapterTable()
{
    AdapterTable table;
    ifaddrs *head = nullptr;
    if (getifaddrs(&head) != 0) {
        table.errorText = QString::fromLocal8Bit(std::strerror(errno));
        return table;
    }
    table.ok = true;

    // Linear lookup by name; a new name is appended, which keeps the order in which interfaces
    // first appear.
    auto entryFor = [&table](const QString &name) -> AdapterEntry & {
        for (AdapterEntry &entry : table.adapters) {
            if (entry.name == name)
                return entry;
        }
        table.adapters.push_back(AdapterEntry{name, false, QString()});
        return table.adapters.back();
    };

    // The link-level entries come first, in interface order, and list adapters without any
    // address too; the IPv4 entries follow, the primary address of each interface first.
    // An address label such as "eth0:1" belongs to the interface "eth0".
    for (const ifaddrs *a = head; a; a = a->ifa_next) {
        if (!a->ifa_name)
            continue;
        QString name = QString::fromLocal8Bit(a->ifa_name);
        // Cuts the name at the first colon, so "eth0:1" becomes "eth0".
        name.truncate(name.indexOf(u':') < 0 ? name.size() : name.indexOf(u':'));
        AdapterEntry &entry = entryFor(name);
        // Any entry of an interface with the loopback flag marks the whole adapter.
        if (a->ifa_flags & IFF_LOOPBACK)
            entry.loopback = true;
        // Only the first IPv4 address of an interface is kept; entries of other families only make
        // sure the adapter is listed.
        if (a->ifa_addr && a->ifa_addr->sa_family == AF_INET && entry.firstIpv4.isEmpty()) {
            char text[INET_ADDRSTRLEN] = {};
            const auto *in = reinterpret_cast<const sockaddr_in *>(a->ifa_addr);
            if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text))
                entry.firstIpv4 = QString::fromLatin1(text);
        }
    }
    freeifaddrs(head);
    return table;
}

void FillAdapterAddresses(QStringList &list, const AdapterTable &table)
{
    list.clear();
    if (!table.ok) {
        list.append(table.errorText);
        return;
    }
    for (const AdapterEntry &entry : table.adapters) {
        if (entry.loopback)
            continue;
        list.append(entry.firstIpv4.isEmpty() ? QString::fromLatin1(NoAdapterAddressText)
                                              : entry.firstIpv4);
    }
}

void ListAdapterAddresses(QStringList &list)
{
    FillAdapterAddresses(list, ReadAdapterTable());
}
