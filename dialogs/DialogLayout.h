#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "FixedLayout.h"

class QLabel;
class QLineEdit;
class QTableWidget;

// Building blocks shared by the two network dialogs: absolutely placed controls, the
// four-octet address rows, the coloured title strips of their groups and the boards grid.
namespace netdialogs {

using fixedlayout::place;

// Four octet edits (design text "0", at most 3 characters, disabled) from `left` on, with
// dots between them; names in order.
void octetRow(QWidget *parent, int left, int top, QLineEdit *(&edits)[4],
              const char *const (&names)[4]);

// A title strip across the top of a group: bold text on `background`.
QLabel *titleStrip(QWidget *group, const char *name, const QString &text,
                   const QColor &background, const QColor &foreground);

// The boards grid: a header row with `headers`, whole-row selection, rows 16 pixels
// high, read-only cells; `widths` per column, and the columns from `firstHidden` on hidden.
QTableWidget *boardsGrid(QWidget *parent, const QRect &geometry, const QStringList &headers,
                         const QList<int> &widths, int firstHidden);

} // namespace netdialogs
