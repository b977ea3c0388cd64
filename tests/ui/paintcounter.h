// Counts the paint events a widget gets.
#pragma once

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace quindelo::testing {

class PaintCounter : public QObject {
public:
    // Lives as long as the widget.
    explicit PaintCounter(QWidget* widget) : QObject(widget) { widget->installEventFilter(this); }

    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        count += event->type() == QEvent::Paint;
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace quindelo::testing
