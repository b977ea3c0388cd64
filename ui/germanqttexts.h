// Qt's own texts that a user can meet (a digit field's context menu, dialog
// buttons) in German, whatever the user's locale.
#pragma once

class QCoreApplication;

namespace quindelo {

// Installs Qt's German translation when it is on the machine; returns whether
// it was found. Without it Qt's texts stay in English and nothing else changes.
bool installGermanQtTexts(QCoreApplication& application);

}  // namespace quindelo
