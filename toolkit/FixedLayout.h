#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QLineEdit>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <utility>

// Helpers for the fixed-geometry pages and dialogs: every control is created with its
// objectName, its design text and its place in the parent, as the windows were drawn.
namespace fixedlayout {

// Size of every page of the main window's stacked area.
inline constexpr int PageWidth = 738;
inline constexpr int PageHeight = 362;

// Creates a W with the given constructor arguments (a text, or nothing) in `parent`,
// named `name`, placed at `geometry`.
template <typename W, typename... Args>
W *place(QWidget *parent, const char *name, const QRect &geometry, Args &&...args)
{
    auto *widget = new W(std::forward<Args>(args)..., parent);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(geometry);
    return widget;
}

// The look of a page's title line: larger, bold, dark blue.
inline void styleTitle(QLabel *title)
{
    QFont font = title->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() + 3);
    title->setFont(font);
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText, QColor(0x1F, 0x3A, 0x5F));
    title->setPalette(palette);
}

// Four octet edits of an IPv4 address (at most 3 characters each, centred) from `left` on,
// 50 pixels apart, with dots between them; `names` and `texts` in order, the edits in `edits`.
inline void octetRow(QWidget *parent, const char *const (&names)[4], const QStringList &texts,
                     int left, int top, int height, QLineEdit *(&edits)[4])
{
    constexpr int width = 40;
    constexpr int step = 50;
    for (int i = 0; i < 4; ++i) {
        const int x = left + i * step;
        edits[i] = place<QLineEdit>(parent, names[i], {x, top, width, height}, texts.value(i));
        edits[i]->setMaxLength(3);
        edits[i]->setAlignment(Qt::AlignCenter);
        if (i < 3) {
            auto *dot = place<QLabel>(parent, "", {x + width, top, step - width, height},
                                      QStringLiteral("."));
            dot->setAlignment(Qt::AlignCenter);
        }
    }
}

} // namespace fixedlayout
