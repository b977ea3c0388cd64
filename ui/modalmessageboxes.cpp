#include "modalmessageboxes.h"

#include <QMessageBox>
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
    QObject::connect(box, &QDialog::finished, box, [this, box, closed = std::move(closed)] {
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
    });
    box->show();
}

}  // namespace quindelo
