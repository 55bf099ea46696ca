#pragma once

#include "core/Host.h"

#include <QList>

// Records boxes, waits, file dialogs and cursor changes instead of showing or sleeping.
class RecordingHost : public Host
{
public:
    QList<Box> boxes;
    QList<int> waits;          // every prescribed wait, in ms, in order
    QList<bool> cursor;        // every busy-cursor change, in order
    QStringList fileAnswers;   // answers of the next open-file dialogs ("" = cancel)
    QStringList fileFilters;   // the filter of every open-file dialog shown, in order
    QList<int> boxAnswers;     // buttons pressed in the next boxes (default: Ok)

    int showBox(const Box &box) override;
    void wait(int ms) override;
    QString openFileName(QWidget *parent, const QString &caption,
                         const QString &directory, const QString &filter) override;
    void setBusyCursor(bool busy) override;

    int totalWait() const;
    QStringList boxTexts() const;
    void clear();
};
