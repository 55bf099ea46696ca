#pragma once

#include <QColor>
#include <QPushButton>

// A push button painted with a vertical gradient, a one-pixel border and a second
// gradient while the mouse is over it. Used for the page buttons of the main window.
class GradientButton : public QPushButton
{
    Q_OBJECT
public:
    struct Look
    {
        QColor font;
        QColor border;
        QColor from;
        QColor to;
        QColor hoverFrom;
        QColor hoverTo;
    };

    explicit GradientButton(const QString &text = {}, QWidget *parent = nullptr);

    void setLook(const Look &look);
    const Look &look() const { return m_look; }

    // Colours given as Windows COLORREF values (0x00BBGGRR).
    static QColor fromColorRef(quint32 colorRef);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    Look m_look;
    bool m_hover = false;
};
