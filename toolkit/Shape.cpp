/*
 * Paints a status lamp outlined in a darker shade of its fill; the setters repaint, setBrushColor
 * only when the colour changes.
 */
#include "Shape.h"

#include <QPainter>

Shape::Shape(QWidget *parent, Kind kind)
    : QWidget(parent)
    , m_kind(kind)
{
}

void Shape::setBrushColor(const QColor &color)
{
    if (m_brush == color)
        return;
    m_brush = color;
    update();
}

void Shape::setKind(Kind kind)
{
    m_kind = kind;
    update();
}

void Shape::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(m_brush);
    p.setPen(m_brush.darker(140));
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    if (m_kind == Circle) {
        // A circle uses the shorter side: a 30x20 widget insets to 28x18 and gets an 18-pixel
        // circle centred there.
        const qreal d = qMin(r.width(), r.height());
        p.drawEllipse(QRectF(r.center().x() - d / 2, r.center().y() - d / 2, d, d));
    } else {
        p.drawRoundedRect(r, 3, 3);
    }
}
