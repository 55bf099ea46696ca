/*
 * Builds the progress window in code and runs its two ways of advancing: the timer, which steps
 * the bar itself, and ProgressPosicao, which the caller drives. showEvent and hideEvent pair up
 * the side effects, disabling and re-enabling the main window and starting and stopping the timer.
 * hideEvent also emits fechada, which mostrarModal's local event loop waits for.
 */
#include "app/TFormAnimacao.h"

#include "LanguageTable.h"

#include <QEventLoop>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QWindow>

TFormAnimacao::TFormAnimacao(QWidget *principal)
    : QWidget(nullptr, Qt::Dialog | Qt::FramelessWindowHint)
    , m_principal(principal)
{
    setObjectName(QStringLiteral("FormAnimacao"));
    setFixedSize(333, 78);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, 333, 78);
    Panel1->setFrameShape(QFrame::Box);
    Panel1->setAutoFillBackground(true);
    QPalette p = Panel1->palette();
    p.setColor(QPalette::Window, QColor(0xDA, 0xDF, 0xE9));
    p.setColor(QPalette::WindowText, QColor(0x2B, 0x3E, 0x5C));
    Panel1->setPalette(p);

    Label12 = new QLabel(QStringLiteral("Aguarde.."), Panel1);
    Label12->setObjectName(QStringLiteral("Label12"));
    Label12->setGeometry(16, 10, 301, 22);
    QFont f = Label12->font();
    f.setBold(true);
    Label12->setFont(f);

    lblmsg = new QLabel(Panel1);
    lblmsg->setObjectName(QStringLiteral("lblmsg"));
    lblmsg->setGeometry(120, 10, 197, 22);
    lblmsg->hide();

    rbProgress = new QProgressBar(Panel1);
    rbProgress->setObjectName(QStringLiteral("rbProgress"));
    rbProgress->setGeometry(16, 40, 301, 24);
    rbProgress->setRange(0, 100);
    rbProgress->setValue(0);
    rbProgress->setTextVisible(true);

    TimerProgress = new QTimer(this);
    TimerProgress->setObjectName(QStringLiteral("TimerProgress"));
    // With the 1 ms default, the 50 steps of 2 reach 100 after 50 timer ticks.
    TimerProgress->setInterval(1);
    connect(TimerProgress, &QTimer::timeout, this, &TFormAnimacao::TimerProgressTimer);
}

void TFormAnimacao::traduzirLegenda()
{
    Label12->setText(translate(QStringLiteral("Wait")) + QStringLiteral("..."));
}

int TFormAnimacao::intervalo() const
{
    return TimerProgress->interval();
}

void TFormAnimacao::definirIntervalo(int ms)
{
    TimerProgress->setInterval(ms);
}

void TFormAnimacao::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous show events, such as a restore by the window system, skip the set-up, so the bar
    // is not restarted and the main window is not disabled again.
    if (event->spontaneous())
        return;
    if (m_principal) {
        QRect r = frameGeometry();
        r.moveCenter(m_principal->frameGeometry().center());
        move(r.topLeft());
        // Without both native windows the transient link is skipped and only the position is set.
        if (windowHandle() && m_principal->windowHandle())
            windowHandle()->setTransientParent(m_principal->windowHandle());
    }
    traduzirLegenda();
    TimerProgress->start();
    if (m_principal)
        m_principal->setEnabled(false);
}

void TFormAnimacao::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (event->spontaneous())
        return;
    TimerProgress->stop();
    traduzirLegenda();
    rbProgress->setValue(0);
    if (m_principal)
        m_principal->setEnabled(true);
    emit fechada();
}

void TFormAnimacao::TimerProgressTimer()
{
    traduzirLegenda();
    // qMin keeps the bar at its maximum, so the stop test fires as soon as 100 is reached.
    rbProgress->setValue(qMin(rbProgress->value() + 2, rbProgress->maximum()));
    if (rbProgress->value() >= 100) {
        TimerProgress->stop();
        close();
    }
}

void TFormAnimacao::ProgressPosicao(int posicao)
{
    traduzirLegenda();
    rbProgress->setValue(qBound(rbProgress->minimum(), posicao, rbProgress->maximum()));
    // Only exactly 100 closes the window; the bar itself shows the value clamped to 0–100.
    if (posicao == 100)
        close();
}

void TFormAnimacao::mostrarModal()
{
    QEventLoop laco;
    // fechada, emitted by hideEvent, ends the local loop.
    connect(this, &TFormAnimacao::fechada, &laco, &QEventLoop::quit);
    const Qt::WindowModality anterior = windowModality();
    setWindowModality(Qt::ApplicationModal);
    show();
    // If the window is already hidden again, fechada has already been emitted and nothing would
    // quit the loop, so the loop is not entered.
    if (isVisible())
        laco.exec();
    setWindowModality(anterior);
}
