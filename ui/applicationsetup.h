// What the whole application needs before the main window is built: the
// classic look, the screen-reader interfaces of Quindelo's own controls and a
// caret that stops blinking while the user leaves the program alone.
// The program, its window tests and its benchmarks all start with it, so
// that they run the same style and accessibility code.
#pragma once

namespace quindelo {

// Call once the QApplication exists; calling it again does no harm.
void setUpApplication();

}  // namespace quindelo
