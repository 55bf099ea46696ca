/*
 * Stands in for the host by appending every box, wait, file filter and cursor change to a public
 * list; the box and file dialogs answer from queues the test fills beforehand, one answer taken
 * per call.
 */
#include "RecordingHost.h"

#include <QMessageBox>

int RecordingHost::showBox(const Box &box)
{
    boxes.append(box);
    return boxAnswers.isEmpty() ? int(QMessageBox::Ok) : boxAnswers.takeFirst();
}

void RecordingHost::wait(int ms)
{
    waits.append(ms);
}

QString RecordingHost::openFileName(QWidget *, const QString &, const QString &, const QString &filter)
{
    fileFilters.append(filter);
    // An empty queue reads as a cancelled dialog.
    return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
}

void RecordingHost::setBusyCursor(bool busy)
{
    cursor.append(busy);
}

int RecordingHost::totalWait() const
{
    int total = 0;
    for (int w : waits)
        total += w;
    return total;
}

QStringList RecordingHost::boxTexts() const
{
    QStringList t;
    for (const Box &b : boxes)
        t << b.text;
    return t;
}

void RecordingHost::clear()
{
    boxes.clear();
    waits.clear();
    cursor.clear();
    fileAnswers.clear();
    fileFilters.clear();
    boxAnswers.clear();
}
