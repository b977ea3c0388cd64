// The clock logic's message boxes as real modal boxes: caption, icon, one
// "OK" button with the focus, centred on the screen, the program's other
// windows disabled while it is open (timers keep running).
#pragma once

#include "clock/messageboxes.h"

class QWidget;

namespace quindelo {

class ModalMessageBoxes : public MessageBoxes {
public:
    explicit ModalMessageBoxes(QWidget* owner) : owner_(owner) {}

    void showMessage(MessageKind kind, std::string_view caption, std::string_view text) override;

private:
    QWidget* owner_;
};

}  // namespace quindelo
