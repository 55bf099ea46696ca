/*
 * Helpers that lay out dialog widgets at fixed pixel positions through place. One makes a row of
 * four octet edits with dot labels between them, one makes a bold, coloured title strip across the
 * top of a group, and one makes the read-only, single-row-selection grid of boards.
 */
#include "DialogLayout.h"

#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

namespace netdialogs {

namespace {
// Each edit is 40 px wide and the next starts 50 px later, so each dot label fills the 10 px gap.
// With left 100, the edits sit at 100, 150, 200 and 250 and the dots at 140, 190 and 240.
constexpr int OctetWidth = 40;
constexpr int OctetStep = 50;
} // namespace

void octetRow(QWidget *parent, int left, int top, QLineEdit *(&edits)[4],
              const char *const (&names)[4])
{
    for (int i = 0; i < 4; ++i) {
        const int x = left + i * OctetStep;
        edits[i] = place<QLineEdit>(parent, names[i], {x, top, OctetWidth, 24},
                                    QStringLiteral("0"));
        edits[i]->setMaxLength(3);
        edits[i]->setAlignment(Qt::AlignCenter);
        // The edits start disabled and hold "0", with at most three characters each. Enabling them
        // is up to the caller.
        edits[i]->setEnabled(false);
        if (i < 3) {
            auto *dot = place<QLabel>(parent, "", {x + OctetWidth, top, OctetStep - OctetWidth, 24},
                                      QStringLiteral("."));
            dot->setAlignment(Qt::AlignCenter);
        }
    }
}

QLabel *titleStrip(QWidget *group, const char *name, const QString &text,
                   const QColor &background, const QColor &foreground)
{
    // The strip is inset by 1 px on each side, and its width is read from the group now, so the
    // group must already have its final width.
    auto *strip = place<QLabel>(group, name, {1, 1, group->width() - 2, 24}, text);
    strip->setAlignment(Qt::AlignCenter);
    // Without auto-fill, a QLabel does not paint the palette's Window colour, and the background
    // would not show.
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
    // The grid starts with no rows and takes its column count from headers.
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
    // widths may be shorter than headers, in which case the remaining columns keep their default
    // width. The last column always stretches to fill the grid.
    for (int c = 0; c < widths.size(); ++c)
        grid->setColumnWidth(c, widths[c]);
    // The running number keeps its width.
    grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    // Columns from firstHidden on still exist and can hold data, but they are not shown. If
    // firstHidden is at least the header count, nothing is hidden.
    for (int c = firstHidden; c < headers.size(); ++c)
        grid->setColumnHidden(c, true);
    return grid;
}

} // namespace netdialogs
