// Qt's own texts that a user can meet (a digit field's context menu, dialog
// buttons) in German, whatever the user's locale.
#pragma once

class QCoreApplication;

namespace quindelo {

// Installs Qt's German translation, built into the program, so that it does
// not depend on a translations folder on the machine (Windows has none).
// Returns whether the translation could be loaded.
bool installGermanQtTexts(QCoreApplication& application);

}  // namespace quindelo
