#pragma once

#include "commands/PrinterStatus.h"

#include <QObject>

#include <functional>

class Monitor;
class Session;

// The printer's state as the window watches it: the three polling workers (status page,
// drawer sensor, busy check), the post-command check and the busy check start. Every reading
// is a job on the printer thread; its result comes back as a signal, and a reading that
// arrives after its worker was suspended is dropped.
class StatusMonitor : public QObject
{
    Q_OBJECT
public:
    StatusMonitor(Session &session, QObject *parent = nullptr);

    // Status page worker: 1000 ms, one more second before each read on a network link;
    // drawer worker: 500 ms, both created suspended. Busy worker: 500 ms, created by the
    // first busy check that finds a printer error.
    Monitor *ThreadStatus2 = nullptr;
    Monitor *ThreadStatusGaveta = nullptr;
    Monitor *ThreadVerificaBusy = nullptr;

    // How the printer is reached now: the status read differs on a parallel port, and a
    // network link rests a second before each read.
    void definirInterface(std::function<bool()> paralela, std::function<bool()> rede);

    // The worker steps.
    void lerStatusImpressora();
    void lerStatusGaveta();
    void verificaBusy();
    // The check after a command (TempCommandSet, 300 ms, the status read, restore).
    void verificarStatus();
    // The busy check after a Zigbee connect: ready asks for kanji support, a printer error
    // starts the busy worker.
    void iniciarVerificacaoBusy();
    // Every worker suspended (before the port closes).
    void suspenderTodos();

signals:
    void statusLido(const PrinterStatus::StatusPage &leitura);
    void gavetaLida(int leitura);
    void busyLido(const PrinterStatus::BusyCheck &leitura);
    // The busy check start's outcome: kanji support known when the printer was ready.
    void verificacaoBusyConcluida(const PrinterStatus::BusyCheck &leitura, bool kanji);
    void posComandoLido(const PrinterStatus::PostCommand &leitura);

private:
    Session &m_session;
    std::function<bool()> m_paralela;
    std::function<bool()> m_rede;
};
