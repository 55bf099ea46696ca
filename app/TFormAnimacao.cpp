#include "TFormAnimacao.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

TFormAnimacao::TFormAnimacao(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint)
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
    TimerProgress->setInterval(1);
}
