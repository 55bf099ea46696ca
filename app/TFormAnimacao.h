#pragma once

#include <QWidget>

class QFrame;
class QLabel;
class QProgressBar;
class QTimer;

// The progress window of long jobs: a borderless box with a "wait" line and a bar 0-100.
class TFormAnimacao : public QWidget
{
    Q_OBJECT
public:
    explicit TFormAnimacao(QWidget *parent = nullptr);

    QFrame *Panel1;
    QLabel *Label12;
    QLabel *lblmsg;
    QProgressBar *rbProgress;
    QTimer *TimerProgress;
};
