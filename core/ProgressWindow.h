#pragma once

// The progress window as the windows that run a timed collection see it: a bar that advances
// by 2 on each tick of its timer and closes the window at 100, so a showing lasts 50 ticks of
// the interval in force. The main window is kept disabled while it is shown.
//
// The production implementation is the application's progress window; tests give a double
// that returns at once (or after delivering what a test wants to arrive meanwhile), so no test
// waits for the real duration.
class ProgressWindow
{
public:
    virtual ~ProgressWindow() = default;

    // The interval of one tick, in ms.
    virtual int intervalo() const = 0;
    virtual void definirIntervalo(int ms) = 0;
    // Shows the window and returns when it has closed by itself; events go on being handled
    // meanwhile (datagrams, painting).
    virtual void mostrarModal() = 0;
};

// Shows the window for 50 ticks of `tickMs` and puts back the interval that was in force
// before (1 ms when that was 0).
inline void MostrarProgressoTemporizado(ProgressWindow &janela, int tickMs)
{
    const int anterior = janela.intervalo();
    janela.definirIntervalo(tickMs);
    janela.mostrarModal();
    janela.definirIntervalo(anterior == 0 ? 1 : anterior);
}
