#pragma once

#include "AdapterAddresses.h"
#include "NetTestBed.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <memory>

// The private network the socket tests run in. main() moves the process into a network
// namespace of its own (enter); the test bed (one veth pair, boards behind it) is built on
// first use and kept for every test of the process.
namespace privatenet {

struct State
{
    bool entered = false;
    QString problem;
    std::unique_ptr<NetTestBed> bed;
    QString bedProblem;
};

inline State &state()
{
    static State s;
    return s;
}

// Called by main before the tests run (not while only listing them).
inline void enter()
{
    state().entered = NetTestBed::EnterPrivateNamespace(&state().problem);
}

// The test bed, or null with the reason the tests that need it are skipped.
inline NetTestBed *bed(QString *why)
{
    State &s = state();
    if (!s.entered) {
        *why = QStringLiteral("no private network namespace: ") + s.problem;
        return nullptr;
    }
    if (!s.bed && s.bedProblem.isEmpty()) {
        auto made = std::make_unique<NetTestBed>();
        if (made->setUp(8, &s.bedProblem))
            s.bed = std::move(made);
    }
    if (!s.bed)
        *why = QStringLiteral("cannot build the private test network: ") + s.bedProblem;
    return s.bed.get();
}

// Before anything is sent: this namespace has exactly the one test adapter.
inline void expectOnlyTheTestAdapter(const NetTestBed &bed)
{
    ASSERT_TRUE(NetTestBed::InPrivateNamespace());
    QStringList adapters;
    ListAdapterAddresses(adapters);
    ASSERT_EQ(adapters, QStringList{bed.hostAddress()});
}

} // namespace privatenet
