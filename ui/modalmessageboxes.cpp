#include "modalmessageboxes.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>

#include "fixedframe.h"
#include "qtstring.h"
#include "screencentre.h"

namespace quindelo {

namespace {

class ScreenCentredBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        centreOnPrimaryScreen(*this);
    }
};

// The field the keyboard was in as a box opened, and what of it was selected.
// In the browser its selection is now and then gone once the box is closed
// (Qt 6.8.2 for WebAssembly: a letter left by Tab opens the box as the next
// field's "00" is selected, and a digit typed after the box was then refused
// instead of replacing it), where the desktop's window systems keep it. Test:
// tests/web Keyboard test_a_letter_left_by_tab_is_reported_once_more.
struct KeyboardPlace {
    static KeyboardPlace now() {
        KeyboardPlace place;
        place.field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (place.field != nullptr) {
            place.text = place.field->text();
            place.start = place.field->selectionStart();
            place.length = place.field->selectedText().size();
        }
        return place;
    }

    // Unless what followed the box moved the keyboard or rewrote the field.
    void restore() const {
        if (field == nullptr || length == 0 || field->window()->focusWidget() != field ||
            field->text() != text || field->selectionStart() == start) {
            return;
        }
        field->setSelection(start, length);
    }

    QPointer<QLineEdit> field;
    QString text;
    int start = -1;
    int length = 0;
};

}  // namespace

void ModalMessageBoxes::showMessage(MessageKind kind, std::string_view caption,
                                    std::string_view text, std::function<void()> closed) {
    auto* box = new ScreenCentredBox(owner_);
    FixedFrame::keep(*box, FixedFrame::Maximise::Refused);
    box->setIcon(kind == MessageKind::Error ? QMessageBox::Critical : QMessageBox::Information);
    box->setWindowTitle(toQString(caption));
    // Plain text always: the rejected input is part of some messages.
    box->setTextFormat(Qt::PlainText);
    box->setText(toQString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    QPushButton* ok = box->addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box->setDefaultButton(ok);
    box->setEscapeButton(ok);
    // Not open(): that makes the box modal to the main window alone.
    box->setWindowModality(Qt::ApplicationModal);
    // Every way of closing it ends in finished(): OK, Enter, Space, Escape and
    // the close box. A box that goes with its owner never finishes and runs
    // nothing.
    const KeyboardPlace place = KeyboardPlace::now();
    QObject::connect(box, &QDialog::finished, box, [this, box, place, closed = std::move(closed)] {
        box->deleteLater();
        // Without a window manager nobody hands the keyboard back: X gives
        // it to the root window when the box goes. Activation puts it back on
        // the control that had it.
        if (owner_ != nullptr && owner_->window()->isVisible()) {
            owner_->window()->activateWindow();
        }
        if (closed) {
            closed();
        }
        place.restore();
    });
    box->show();
}

}  // namespace quindelo
