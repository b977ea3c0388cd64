// What the main window's keys do outside its digit fields: Tab through a
// fixed order, the arrow keys among the controls placed directly on the
// window, and a button's underlined letter.
#pragma once

#include <vector>

class QKeyEvent;
class QWidget;

namespace quindelo {

class BitBtn;

class FormKeyboard {
public:
    // tabOrder: every control that can hold the focus, in tab order.
    FormKeyboard(QWidget& window, std::vector<QWidget*> tabOrder, std::vector<BitBtn*> buttons);

    // For QWidget::focusNextPrevChild(): moves the focus to the next or
    // previous control that takes Tab; false when none does.
    bool moveTabFocus(bool next);
    // For QWidget::keyPressEvent(): true when the key was used here.
    bool keyPress(const QKeyEvent& event);

private:
    // Moves the focus to the next or previous control placed directly on the
    // window; false, and nothing moves, when none of them has the focus.
    bool moveFocusAmongChildren(bool forward);

    QWidget& window_;
    std::vector<QWidget*> tabOrder_;
    std::vector<BitBtn*> buttons_;
};

}  // namespace quindelo
