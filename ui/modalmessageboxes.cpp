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
                                    std::string_view text) {
    ScreenCentredBox box(owner_);
    FixedFrame::keep(box, FixedFrame::Maximise::Refused);
    box.setIcon(kind == MessageKind::Error ? QMessageBox::Critical : QMessageBox::Information);
    box.setWindowTitle(toQString(caption));
    // Plain text always: the rejected input is part of some messages.
    box.setTextFormat(Qt::PlainText);
    box.setText(toQString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    // Without a window manager nobody hands the keyboard back: X gives it to
    // the root window when the box goes. Activation puts it back on the
    // control that had it.
    if (owner_ != nullptr && owner_->window()->isVisible()) {
        owner_->window()->activateWindow();
    }
}

}  // namespace quindelo
