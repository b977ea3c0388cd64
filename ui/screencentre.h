// Where the main window and the message boxes stand: in the middle of the
// primary screen.
#pragma once

class QWidget;

namespace quindelo {

// Moves the window so that its outer rectangle is centred on the primary
// screen, never above or left of the screen's top-left corner.
void centreOnPrimaryScreen(QWidget& window);

}  // namespace quindelo
