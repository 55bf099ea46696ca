#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Replaces the captions of a page or dialog by the English keys (or run-time texts) its
// controls show at run time, so layouts can be checked with both sets of texts. Returns
// the names of the controls in the table that the page lacks.
QStringList applyEnglishKeys(QWidget *page, const QString &className);
