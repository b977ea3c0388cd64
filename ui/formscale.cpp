#include "formscale.h"

#include <QFontMetrics>
#include <QScreen>
#include <cmath>

namespace quindelo {

namespace {

constexpr qreal kDesignDpi = 96.0;

int scaledPixels(int pixels, qreal scale) {
    return static_cast<int>(std::lround(pixels * scale));
}

}  // namespace

qreal formScale(const QScreen* screen) {
    const qreal density = screen != nullptr ? screen->logicalDotsPerInchY() / kDesignDpi : 1.0;
    if (density == 1.0) {
        return 1.0;
    }
    const int designHeight = QFontMetrics(formFont(kFormFont, 1.0)).height();
    const int height = QFontMetrics(formFont(kFormFont, density)).height();
    return height == designHeight ? 1.0 : qreal(height) / designHeight;
}

QFont formFont(FontStyle place, qreal scale) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(std::max(1, scaledPixels(place.pixels, scale)));
    font.setBold(place.bold);
    return font;
}

QRect scaled(const QRect& rect, qreal scale) {
    if (scale == 1.0) {
        return rect;
    }
    return {scaledPixels(rect.x(), scale), scaledPixels(rect.y(), scale),
            scaledPixels(rect.width(), scale), scaledPixels(rect.height(), scale)};
}

QSize scaled(const QSize& size, qreal scale) {
    return {scaledPixels(size.width(), scale), scaledPixels(size.height(), scale)};
}

}  // namespace quindelo
