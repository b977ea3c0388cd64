// Showing the main window at start, in the show state the program was started
// with.
#pragma once

class QWidget;

namespace quindelo {

// Shows the window: normally, maximised when the program was started
// maximised, minimised and without activation when it was started minimised.
// On Windows the fixed-size window also keeps its maximise button; elsewhere
// there is no start-up show state and the window shows normally, and active.
void showMainWindow(QWidget& window);

}  // namespace quindelo
