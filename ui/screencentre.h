// Where the main window and the message boxes stand: in the middle of the
// primary screen.
#pragma once

class QWidget;

namespace quindelo {

// Moves the window so that its outer rectangle is centred on the primary
// screen, never above or left of the screen's top-left corner. A window
// manager frames a window only after it is shown; until then the outer
// rectangle is the client's, so the window is centred once more by its frame
// when that first shows. On Windows, where Qt's frame is only near the
// visible one, it is centred once more by the visible frame.
void centreOnPrimaryScreen(QWidget& window);

}  // namespace quindelo
