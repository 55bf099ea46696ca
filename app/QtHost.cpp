/*
 * Implements Host with Qt widgets. showBox builds a QMessageBox from a Box description,
 * openFileName wraps the file dialog, setBusyCursor drives the application's override cursor, and
 * wait sleeps the calling thread.
 */
#include "app/QtHost.h"

#include "core/Texto.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QThread>

namespace {

// Plain, and any value not listed, gets no icon.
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
    // The box's parent is whichever window is active when it opens.
    QMessageBox m(icone(box.type), box.caption, box.text,
                  QMessageBox::StandardButtons(box.buttons), QApplication::activeWindow());
    if (!box.fontFamily.isEmpty() || box.fontPointSize > 0) {
        QFont f = m.font();
        // The chosen family is tried first, with the box's current family as a fallback.
        if (!box.fontFamily.isEmpty())
            f.setFamilies({box.fontFamily, f.family()});
        if (box.fontPointSize > 0)
            f.setPointSize(box.fontPointSize);
        m.setFont(f);
    }
    // Button captions, in the order of the buttons' bits.
    int i = 0;
    // Walks all 32 bits, and each set bit takes the next caption. With two buttons, buttonTexts[0]
    // labels the lower bit's button and [1] the higher one; an empty caption keeps the standard
    // text.
    for (quint32 bit = 1; bit != 0; bit <<= 1) {
        if (!(quint32(box.buttons) & bit))
            continue;
        if (i < box.buttonTexts.size() && !box.buttonTexts[i].isEmpty())
            if (QAbstractButton *b = m.button(QMessageBox::StandardButton(bit)))
                b->setText(box.buttonTexts[i]);
        ++i;
    }
    // Returns the code exec gives, which for standard buttons is the button pressed.
    return m.exec();
}

void QtHost::wait(int ms)
{
    // Prescribed waits belong to jobs, which sleep on the printer thread; the window's thread
    // never waits for the printer.
    Q_ASSERT(QThread::currentThread() != qApp->thread());
    // Zero or negative waits return at once; the assertion is checked in debug builds only.
    if (ms > 0)
        QThread::msleep(ulong(ms));
}

QString QtHost::openFileName(QWidget *parent, const QString &caption, const QString &directory,
                             const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, caption, directory, filtroQt(filter));
}

void QtHost::setBusyCursor(bool busy)
{
    // One call with false pops every pushed cursor, so nested true calls need no matching false
    // calls.
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
}
