#include "bitbtn.h"

#include <QKeyEvent>
#include <QKeySequence>

namespace quindelo {

BitBtn::BitBtn(const QString& caption, const QIcon& picture, QWidget* parent)
    : QPushButton(caption, parent) {
    setIcon(picture);
    setIconSize(QSize(18, 18));
    setAutoDefault(false);
    const qsizetype amp = caption.indexOf(QLatin1Char('&'));
    if (amp >= 0 && amp + 1 < caption.size()) {
        mnemonic_ = caption.at(amp + 1).toLower();
        // Qt grabs Alt+letter itself; the shifted form must work too.
        grabShortcut(QKeySequence(Qt::ALT | Qt::SHIFT | mnemonic_.toUpper().unicode()));
    }
}

bool BitBtn::event(QEvent* event) {
    if (event->type() == QEvent::Shortcut) {
        // Qt's button clicks a tenth of a second later, and where the letter
        // is ambiguous moves the focus here instead (6.4, 6.8 and 6.11).
        // Test: ui_focuskeys altKeysPressTheirButtonWithoutMovingTheFocus.
        click();
        return true;
    }
    return QPushButton::event(event);
}

void BitBtn::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            click();
            return;
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
            // The window moves the focus among all its controls, not only buttons.
            event->ignore();
            return;
        default:
            QPushButton::keyPressEvent(event);
    }
}

}  // namespace quindelo
