// The clock logic's message boxes as real modal boxes: caption, icon, one
// "OK" button with the focus, centred on the screen, the program's other
// windows disabled while it is open (timers keep running). A box opens
// without an event loop of its own; what follows it runs when it closes.
#pragma once

#include "clock/messageboxes.h"

class QWidget;

namespace quindelo {

class ModalMessageBoxes : public MessageBoxes {
public:
    explicit ModalMessageBoxes(QWidget* owner) : owner_(owner) {}

    void showMessage(MessageKind kind, std::string_view caption, std::string_view text,
                     std::function<void()> closed) override;

private:
    QWidget* owner_;
};

}  // namespace quindelo
