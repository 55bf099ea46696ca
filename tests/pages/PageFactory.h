#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Every page and dialog of this area, created by class name.
QStringList pageClassNames();
QWidget *createPage(const QString &className);
