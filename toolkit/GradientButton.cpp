/*
 * Paints a push button itself: a rounded rectangle filled with a top-to-bottom gradient whose
 * colour pair switches to the hover pair while the mouse is over an enabled button, with the label
 * centred on top. The enter and leave handlers only toggle the hover flag and repaint; setLook
 * stores the colours and repaints.
 */
#include "GradientButton.h"

#include <QLinearGradient>
#include <QPainter>

GradientButton::GradientButton(const QString &text, QWidget *parent)
    : QPushButton(text, parent)
{
    setLook({Qt::black, QColor(0xAE, 0xB9, 0xD0), Qt::white, QColor(0x8F, 0x9D, 0xBE),
             QColor(0x8F, 0x9D, 0xBE), Qt::white});
    setCursor(Qt::PointingHandCursor);
}

QColor GradientButton::fromColorRef(quint32 c)
{
    // Red sits in the low byte: 0x00D0B9AE gives red 0xAE, green 0xB9, blue 0xD0.
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

void GradientButton::setLook(const Look &look)
{
    m_look = look;
    update();
}

void GradientButton::enterEvent(QEnterEvent *event)
{
    m_hover = true;
    update();
    QPushButton::enterEvent(event);
}

void GradientButton::leaveEvent(QEvent *event)
{
    m_hover = false;
    update();
    QPushButton::leaveEvent(event);
}

void GradientButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the one-pixel border on pixel centres, so antialiasing draws it
    // sharp and inside the widget.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool hot = m_hover && isEnabled();
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, hot ? m_look.hoverFrom : m_look.from);
    g.setColorAt(1, hot ? m_look.hoverTo : m_look.to);
    p.setBrush(g);
    p.setPen(m_look.border);
    p.drawRoundedRect(r, 3, 3);
    if (!isEnabled()) {
        // Disabled: veil the gradient so the button reads as unavailable.
        p.setBrush(QColor(255, 255, 255, 110));
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(r, 3, 3);
    }
    QColor fg = m_look.font;
    if (!isEnabled())
        fg = QColor(0x80, 0x80, 0x80);
    p.setPen(fg);
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter | Qt::TextShowMnemonic, text());
}
