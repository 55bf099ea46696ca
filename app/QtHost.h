#pragma once

#include "Host.h"

// The host of the running program: real message boxes and file dialogs, waits that keep
// the windows painted but take no input, and the hourglass cursor.
class QtHost : public Host
{
public:
    int showBox(const Box &box) override;
    void wait(int ms) override;
    QString openFileName(QWidget *parent, const QString &caption, const QString &directory,
                         const QString &filter) override;
    void setBusyCursor(bool busy) override;
};
