// How the window grows at a text density other than 96 dots per inch: fonts
// follow the density, and if the window font's text height then differs from
// its height at 96 dpi, every position, size and font follows that ratio.
#pragma once

#include <QFont>
#include <QRect>

#include "formlayout.h"

class QScreen;

namespace quindelo {

qreal formScale(const QScreen* screen);

QFont formFont(FontStyle place, qreal scale);

QRect scaled(const QRect& rect, qreal scale);
QSize scaled(const QSize& size, qreal scale);

}  // namespace quindelo
