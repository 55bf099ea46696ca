#pragma once

#include <QColor>
#include <QWidget>

// A filled indicator shape (round-cornered square or circle) whose fill colour tells a
// state, like a status lamp.
class Shape : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor brushColor READ brushColor WRITE setBrushColor)
public:
    enum Kind { RoundRect, Circle };

    explicit Shape(QWidget *parent = nullptr, Kind kind = Circle);

    QColor brushColor() const { return m_brush; }
    void setBrushColor(const QColor &color);
    void setKind(Kind kind);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_brush = QColor(0xBB, 0xBB, 0xBB);
    Kind m_kind;
};
