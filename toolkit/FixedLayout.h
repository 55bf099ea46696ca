#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QRect>
#include <QString>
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

} // namespace fixedlayout
