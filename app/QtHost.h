#pragma once

#include "core/Host.h"

// The host of the running program: real message boxes and file dialogs and the hourglass
// cursor, on the window's thread; waits are plain sleeps of the printer thread, where jobs
// run (the printer thread brings jobs' boxes and choosers to the window's thread).
class QtHost : public Host
{
public:
    int showBox(const Box &box) override;
    void wait(int ms) override;
    QString openFileName(QWidget *parent, const QString &caption, const QString &directory,
                         const QString &filter) override;
    void setBusyCursor(bool busy) override;
};
