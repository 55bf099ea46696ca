#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// The local network adapters the board search binds to.

struct AdapterEntry
{
    QString name;
    bool loopback = false;
    QString firstIpv4; // empty when the adapter has no IPv4 address
};

struct AdapterTable
{
    bool ok = false;
    QString errorText; // the system's message when the table could not be read
    std::vector<AdapterEntry> adapters; // in the system's order
};

// Reads the system's adapter table: every interface in interface order, with the first IPv4
// address of its address list.
AdapterTable ReadAdapterTable();

// Clears the list and fills it from a table: the first IPv4 address of each adapter that is
// not a loopback adapter, in table order; an adapter without an IPv4 address gives the
// placeholder "  0.  0.  0.  0". An unreadable table gives its error text as the one entry
// (which is no valid address, so nothing gets bound).
void FillAdapterAddresses(QStringList &list, const AdapterTable &table);

// FillAdapterAddresses from the system's table.
void ListAdapterAddresses(QStringList &list);

inline constexpr char NoAdapterAddressText[] = "  0.  0.  0.  0";
