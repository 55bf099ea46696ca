#pragma once

#include <QLabel>

// A label that acts as a small button: it shows the pointing-hand cursor and emits
// clicked() when pressed and released with the left mouse button inside it.
class ClickLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ClickLabel(const QString &text = {}, QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_pressed = false;
};
