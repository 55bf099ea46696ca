#pragma once

// Doubles of the network dialogs' outside world: a board server that records the requests
// instead of sending them and lets a test deliver datagrams, and a progress window that
// returns at once after running what a test wants to arrive while it is shown.

#include "core/ProgressWindow.h"

#include "BoardServer.h"

#include <QByteArray>
#include <QList>

#include <functional>

class RecordingBoardServer : public BoardServer
{
public:
    QList<QByteArray> sent;

    // Nothing leaves the machine: the request is only recorded.
    bool sendBroadcast(const QByteArray &datagram) override
    {
        if (!isActive())
            return false;
        sent.append(datagram);
        return true;
    }
    void inject(const QByteArray &datagram, const QString &peer, int binding = 0)
    {
        deliver(datagram, peer, binding);
    }
};

class InstantProgress : public ProgressWindow
{
public:
    int interval = 1;
    QList<int> shownWith;              // the interval in force at each showing
    std::function<void(int showing)> during; // runs while the window "is shown"

    int intervalo() const override { return interval; }
    void definirIntervalo(int ms) override { interval = ms; }
    void mostrarModal() override
    {
        shownWith.append(interval);
        if (during)
            during(int(shownWith.size()) - 1);
    }
};
