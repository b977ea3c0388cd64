// A command button with a picture left of its caption. Its accelerator
// (Alt with the underlined letter, either case) presses it without moving
// the focus; Enter presses it only while it has the focus.
#pragma once

#include <QPushButton>

namespace quindelo {

class BitBtn : public QPushButton {
    Q_OBJECT

public:
    BitBtn(const QString& caption, const QIcon& picture, QWidget* parent = nullptr);

    // The underlined letter of the caption, in lower case.
    QChar mnemonic() const { return mnemonic_; }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QChar mnemonic_;
};

}  // namespace quindelo
