// The face's 0x00BBGGRR colours as Qt colours.
#pragma once

#include <QColor>

#include "clock/colour.h"

namespace quindelo {

inline QColor toQColor(Colour colour) {
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

}  // namespace quindelo
