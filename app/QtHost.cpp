#include "QtHost.h"

#include "Monitor.h"
#include "Texto.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QMessageBox>
#include <QThread>

namespace {

QMessageBox::Icon icone(Host::BoxType tipo)
{
    switch (tipo) {
    case Host::Warning: return QMessageBox::Warning;
    case Host::Error: return QMessageBox::Critical;
    case Host::Information: return QMessageBox::Information;
    case Host::Confirmation: return QMessageBox::Question;
    case Host::Plain: break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

int QtHost::showBox(const Box &box)
{
    QMessageBox m(icone(box.type), box.caption, box.text,
                  QMessageBox::StandardButtons(box.buttons), QApplication::activeWindow());
    if (!box.fontFamily.isEmpty() || box.fontPointSize > 0) {
        QFont f = m.font();
        if (!box.fontFamily.isEmpty())
            f.setFamilies({box.fontFamily, f.family()});
        if (box.fontPointSize > 0)
            f.setPointSize(box.fontPointSize);
        m.setFont(f);
    }
    // Button captions, in the order of the buttons' bits.
    int i = 0;
    for (quint32 bit = 1; bit != 0; bit <<= 1) {
        if (!(quint32(box.buttons) & bit))
            continue;
        if (i < box.buttonTexts.size() && !box.buttonTexts[i].isEmpty())
            if (QAbstractButton *b = m.button(QMessageBox::StandardButton(bit)))
                b->setText(box.buttonTexts[i]);
        ++i;
    }
    return m.exec();
}

void QtHost::wait(int ms)
{
    if (ms <= 0)
        return;
    if (QThread::currentThread() != qApp->thread()) {
        QThread::msleep(ulong(ms));
        return;
    }
    // The window keeps painting, but no worker step starts before the wait is over.
    Monitor::Exclusive semPassos;
    QDeadlineTimer prazo(ms);
    while (!prazo.hasExpired()) {
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents, int(prazo.remainingTime()));
        QThread::msleep(1);
    }
}

QString QtHost::openFileName(QWidget *parent, const QString &caption, const QString &directory,
                             const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, caption, directory, filtroQt(filter));
}

void QtHost::setBusyCursor(bool busy)
{
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
}
