#pragma once

#include <functional>

class Monitor;

// What a page may ask of the main window. The main window implements it; the pages hold a
// pointer handed to them when the main window builds them.
class Principal
{
public:
    virtual ~Principal() = default;

    // The connect routine: opens the port of the chosen interface, detects the model and
    // adapts the pages, in a job; `depois` runs after, with true when the port opened.
    virtual void abrirConexao(bool mostrarErros, bool pularDeteccao, std::function<void(bool)> depois = {}) = 0;
    // The not-connected look: only the configuration tab usable.
    virtual void estadoDesconectado() = 0;
    // Shows or hides the status-bar indicator (icon and text together).
    virtual void mostrarIndicador(bool visivel) = 0;
    virtual void repintar() = 0;
    // Opens the wired (false) or wireless (true) network dialog: focus when it is already
    // visible, otherwise shown modally.
    virtual void abrirDialogoRede(bool semFio) = 0;
    // Enables or disables the log reading of the status page (text box and "Get log").
    virtual void habilitarLeituraLog(bool habilitar) = 0;
    // The post-command status check that writes the printer's state into the indicator.
    virtual void verificarStatus() = 0;
    // The busy check start that follows the Zigbee Apply.
    virtual void iniciarVerificacaoBusy() = 0;
    // The parallel interface is the chosen communication interface (the cuts wait for it).
    virtual bool interfaceParalela() const = 0;
    // The status worker (ThreadStatus2) and the window's flag that follows it (statusAtivo).
    virtual Monitor &threadStatus() = 0;
    virtual bool statusLigado() const = 0;
    virtual void definirStatusAtivo(bool ativo) = 0;
    // The drawer-status worker (ThreadStatusGaveta), switched by the additional-commands page.
    virtual Monitor &threadStatusGaveta() = 0;
};
