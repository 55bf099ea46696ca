#pragma once

#include "core/ProgressWindow.h"

#include <QPointer>
#include <QWidget>

class QFrame;
class QLabel;
class QProgressBar;
class QTimer;

// The progress window of long jobs: a borderless box with a "wait" line and a bar 0-100.
// While it is shown the main window is disabled. On its timer the bar advances by 2 per
// tick and the window closes at 100 (50 ticks); callers that drive the bar themselves set
// the position with ProgressPosicao, and the window closes when it reaches 100. Callers may
// change the timer's interval (TimerProgress) before showing it and put it back afterwards.
class TFormAnimacao : public QWidget, public ProgressWindow
{
    Q_OBJECT
public:
    // `principal`: the window kept disabled while this one is shown, and centred on. It is
    // not the Qt parent, so that disabling it leaves this window enabled.
    explicit TFormAnimacao(QWidget *principal = nullptr);

    QFrame *Panel1;
    QLabel *Label12;
    QLabel *lblmsg;
    QProgressBar *rbProgress;
    QTimer *TimerProgress;

    void ProgressPosicao(int posicao);
    // Shows the window and returns when it has closed (the main window stays disabled).
    void mostrarModal() override;

    int intervalo() const override;
    void definirIntervalo(int ms) override;

signals:
    // The window has closed (the main window is enabled again).
    void fechada();

public slots:
    // One tick of the timer.
    void TimerProgressTimer();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void traduzirLegenda();

    QPointer<QWidget> m_principal;
};
