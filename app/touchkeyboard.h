// The web page's keyboard for touch screens.
#pragma once

class QApplication;

namespace quindelo {

// A tap on a field the user may change gives the browser an editable element
// with the focus, so that a tablet brings up its numeric keyboard; what that
// keyboard or an input method inserts reaches the field as typed keys.
void installTouchKeyboard(QApplication& app);

}  // namespace quindelo
