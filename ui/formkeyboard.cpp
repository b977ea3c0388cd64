#include "formkeyboard.h"

#include <QKeyEvent>
#include <QWidget>
#include <algorithm>
#include <utility>

#include "bitbtn.h"
#include "digitfield.h"

namespace quindelo {

FormKeyboard::FormKeyboard(QWidget& window, std::vector<QWidget*> tabOrder,
                           std::vector<BitBtn*> buttons)
    : window_(window), tabOrder_(std::move(tabOrder)), buttons_(std::move(buttons)) {}

bool FormKeyboard::moveTabFocus(bool next) {
    const auto current = std::find(tabOrder_.begin(), tabOrder_.end(), window_.focusWidget());
    const int count = static_cast<int>(tabOrder_.size());
    int index = current == tabOrder_.end() ? (next ? -1 : count)
                                           : static_cast<int>(current - tabOrder_.begin());
    for (int step = 0; step < count; ++step) {
        index = (index + (next ? 1 : -1) + count) % count;
        QWidget* candidate = tabOrder_[index];
        if (candidate->focusPolicy() & Qt::TabFocus) {
            candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}

bool FormKeyboard::moveFocusAmongChildren(bool forward) {
    std::vector<QWidget*> children;
    for (QWidget* control : tabOrder_) {
        if (control->parentWidget() == &window_) {
            children.push_back(control);
        }
    }
    const auto current = std::find(children.begin(), children.end(), window_.focusWidget());
    if (current == children.end()) {
        return false;
    }
    const int count = static_cast<int>(children.size());
    const int index = static_cast<int>(current - children.begin());
    children[(index + (forward ? 1 : -1) + count) % count]->setFocus(Qt::OtherFocusReason);
    return true;
}

bool FormKeyboard::keyPress(const QKeyEvent& event) {
    // From a button, the heading panel or a group box; a digit field keeps
    // the arrow keys to itself or lets them go unused.
    switch (event.key()) {
        case Qt::Key_Left:
        case Qt::Key_Up:
            if (moveFocusAmongChildren(false)) {
                return true;
            }
            break;
        case Qt::Key_Right:
        case Qt::Key_Down:
            if (moveFocusAmongChildren(true)) {
                return true;
            }
            break;
        default:
            break;
    }
    // A letter that no field takes presses the button it is underlined on.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::ShiftModifier;
    if (qobject_cast<DigitField*>(window_.focusWidget()) == nullptr &&
        modifiers == Qt::NoModifier && event.text().size() == 1) {
        const QChar letter = event.text().at(0).toLower();
        for (BitBtn* button : buttons_) {
            if (button->mnemonic() == letter) {
                button->click();
                return true;
            }
        }
    }
    return false;
}

}  // namespace quindelo
