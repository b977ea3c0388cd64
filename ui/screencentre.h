// Where the main window and the message boxes stand: in the middle of the
// primary screen.
#pragma once

#include <QPoint>
#include <optional>

class QMargins;
class QRect;
class QSize;
class QWidget;

namespace quindelo {

// Moves the window so that its outer rectangle is centred on the primary
// screen, never above or left of the screen's top-left corner. A window
// manager frames a window only after it is shown; until then the outer
// rectangle is the client's, so the window is centred once more by its frame
// when that first shows. On Windows, where Qt's frame is only near the
// visible one, it is centred once more by the visible frame.
void centreOnPrimaryScreen(QWidget& window);

// Where the outer top-left corner of a window goes to centre it on the screen
// by the frame the window manager reports around its client area, or nothing
// while that frame is not known: none reported yet, one with a side below
// zero, or one whose left and right borders differ (as the frame reads while
// the client still sits at the corner of the window it is being framed in).
// A frame of a title bar alone, with no side borders, is known.
std::optional<QPoint> frameCentredPosition(const QMargins& frame, const QSize& client,
                                           const QRect& screen);

}  // namespace quindelo
