/*
 * Builds the shared controls of the network dialogs at fixed coordinates: disabled address-octet
 * rows, bold coloured title strips and the read-only boards grid. Each function creates its
 * widgets as children of the given parent through place, then returns them or fills them in for
 * the caller to keep.
 */
#include "dialogs/DialogLayout.h"

#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

namespace netdialogs {

void octetRow(QWidget *parent, int left, int top, QLineEdit *(&edits)[4],
              const char *const (&names)[4])
{
    const QString zero = QStringLiteral("0");
    fixedlayout::octetRow(parent, names, {zero, zero, zero, zero}, left, top, 24, edits);
    // The edits start disabled; the dialog enables them only when a grid row is selected.
    for (QLineEdit *edit : edits)
        edit->setEnabled(false);
}

QLabel *titleStrip(QWidget *group, const char *name, const QString &text,
                   const QColor &background, const QColor &foreground)
{
    // The strip spans the group's width minus one pixel on each side, e.g. 342 pixels in a
    // 344-wide group, and is 24 pixels high.
    auto *strip = place<QLabel>(group, name, {1, 1, group->width() - 2, 24}, text);
    strip->setAlignment(Qt::AlignCenter);
    // Without auto-fill, the palette's Window colour would not be painted behind the label text.
    strip->setAutoFillBackground(true);
    QPalette palette = strip->palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, foreground);
    strip->setPalette(palette);
    QFont font = strip->font();
    font.setBold(true);
    strip->setFont(font);
    return strip;
}

QTableWidget *boardsGrid(QWidget *parent, const QRect &geometry, const QStringList &headers,
                         const QList<int> &widths, int firstHidden)
{
    // The grid starts with no rows and one column per header, and its object name is always
    // gridIPs.
    auto *grid = place<QTableWidget>(parent, "gridIPs", geometry, 0, int(headers.size()));
    grid->setHorizontalHeaderLabels(headers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setAlternatingRowColors(true);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setMinimumSectionSize(16);
    grid->verticalHeader()->setDefaultSectionSize(16);
    grid->horizontalHeader()->setHighlightSections(false);
    grid->horizontalHeader()->setStretchLastSection(true);
    // widths may be shorter than headers: columns without a width keep the default, and the last
    // column stretches.
    for (int c = 0; c < widths.size(); ++c)
        grid->setColumnWidth(c, widths[c]);
    // The running number keeps its width.
    grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    // Hidden columns still hold values, and the dialog reads its status, netmask, gateway and DHCP
    // cells from them.
    for (int c = firstHidden; c < headers.size(); ++c)
        grid->setColumnHidden(c, true);
    return grid;
}

} // namespace netdialogs
