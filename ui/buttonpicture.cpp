#include "buttonpicture.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace quindelo {

namespace {

constexpr qreal kDesignSize = 18.0;

void drawAbort(QPainter& p) {
    // A red diagonal cross with a darker rim.
    QPainterPath cross;
    cross.moveTo(4, 4);
    cross.lineTo(14, 14);
    cross.moveTo(14, 4);
    cross.lineTo(4, 14);
    p.setPen(QPen(QColor(128, 0, 0), 4.2, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(cross);
    p.setPen(QPen(QColor(230, 20, 20), 2.6, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(cross);
}

void drawHelp(QPainter& p) {
    // A question mark: a hook of a stroke and a round dot below it.
    QPainterPath hook;
    hook.moveTo(5.5, 6.5);
    hook.cubicTo(5.5, 1.5, 13, 1.5, 13, 6.0);
    hook.cubicTo(13, 9.0, 9, 9.0, 9, 12.0);
    p.setPen(QPen(QColor(0, 0, 128), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(hook);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 128));
    p.drawEllipse(QPointF(9, 15.5), 1.7, 1.7);
}

void drawClose(QPainter& p) {
    // An open door: the dark opening in its frame, the leaf swung out to the left.
    p.setPen(QPen(QColor(64, 64, 64), 1.0));
    p.setBrush(QColor(20, 20, 20));
    p.drawRect(QRectF(6.5, 1.5, 9, 15));
    QPolygonF leaf;
    leaf << QPointF(6.5, 1.5) << QPointF(2.0, 3.5) << QPointF(2.0, 17.0) << QPointF(6.5, 16.5);
    p.setPen(QPen(QColor(90, 60, 20), 1.0));
    p.setBrush(QColor(190, 140, 60));
    p.drawPolygon(leaf);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 220, 90));
    p.drawEllipse(QPointF(3.5, 10.0), 0.9, 0.9);
}

class PictureEngine : public QIconEngine {
public:
    explicit PictureEngine(ButtonPicture picture) : picture_(picture) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->translate(rect.topLeft());
        painter->scale(rect.width() / kDesignSize, rect.height() / kDesignSize);
        switch (picture_) {
            case ButtonPicture::Abort:
                drawAbort(*painter);
                break;
            case ButtonPicture::Help:
                drawHelp(*painter);
                break;
            case ButtonPicture::Close:
                drawClose(*painter);
                break;
        }
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        QPixmap pixmap(size * scale);
        pixmap.setDevicePixelRatio(scale);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }

    QIconEngine* clone() const override { return new PictureEngine(picture_); }

private:
    ButtonPicture picture_;
};

}  // namespace

QIcon buttonPicture(ButtonPicture picture) {
    return QIcon(new PictureEngine(picture));
}

}  // namespace quindelo
