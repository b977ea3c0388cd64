// One LED of the clock face: a rounded square in its fill colour. It never
// takes the focus; every press of any mouse button is reported.
#pragma once

#include <QWidget>

#include "clock/colour.h"

namespace quindelo {

class Led : public QWidget {
    Q_OBJECT

public:
    explicit Led(QWidget* parent = nullptr);

    Colour fill() const { return fill_; }
    // Repaints only when the colour changes.
    void setFill(Colour colour);

    // Reports a press, as a mouse press does.
    void press();
    // Whether a press does anything: the LED is enabled and its press is bound.
    bool takesPresses() const;

signals:
    void pressed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    Colour fill_;
};

}  // namespace quindelo
