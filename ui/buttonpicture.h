// The pictures of the three command buttons, drawn as shapes so that they
// stay sharp at any scale.
#pragma once

#include <QIcon>

namespace quindelo {

enum class ButtonPicture { Abort, Help, Close };

// An 18 x 18 design, drawn afresh for whatever size and pixel ratio it is shown at.
QIcon buttonPicture(ButtonPicture picture);

}  // namespace quindelo
