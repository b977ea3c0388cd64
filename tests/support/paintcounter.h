// Counts paint events: those of one widget, or of every widget of the
// application, and on request keeps where each one went.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QRect>
#include <QRegion>
#include <QString>
#include <QWidget>
#include <vector>

namespace quindelo::testing {

class PaintCounter : public QObject {
public:
    struct Paint {
        QString widget;  // the object name, or the class name of an unnamed widget
        QRect area;      // bounding rectangle of the painted region, widget coordinates
        int rects = 0;   // rectangles in the painted region
    };

    // Every widget's paints, until this counter goes.
    PaintCounter() { qApp->installEventFilter(this); }
    // That widget's paints; lives as long as the widget.
    explicit PaintCounter(QWidget* widget) : QObject(widget), widget_(widget) {
        widget->installEventFilter(this);
    }
    ~PaintCounter() override {
        if (widget_ == nullptr) {
            qApp->removeEventFilter(this);
        }
    }

    int count = 0;
    bool keep = false;  // true: also keep each paint in paints, which a timed loop should not
    std::vector<Paint> paints;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || !watched->isWidgetType()) {
            return false;
        }
        ++count;
        if (keep) {
            const QRegion& region = static_cast<QPaintEvent*>(event)->region();
            const QString name = watched->objectName().isEmpty()
                                     ? QString::fromLatin1(watched->metaObject()->className())
                                     : watched->objectName();
            paints.push_back({name, region.boundingRect(), static_cast<int>(region.rectCount())});
        }
        return false;
    }

private:
    QWidget* widget_ = nullptr;
};

}  // namespace quindelo::testing
