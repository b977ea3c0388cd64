#include "digitfield.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionFrame>
#include <QValidator>

namespace quindelo {

namespace {

// Refuses any user edit that would leave more than two characters. Unlike
// setMaxLength(), a validator does not cut setText(); but it does judge it, and
// after a text it finds invalid Qt lets the next edit through unchecked, so
// write() takes the validator away for the program's own texts.
class TypedLimit : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        return input.size() <= DigitField::kTypedLimit ? Acceptable : Invalid;
    }
};

}  // namespace

DigitField::DigitField(QWidget* parent) : QLineEdit(parent), limit_(new TypedLimit(this)) {
    setValidator(limit_);
    connect(this, &QLineEdit::textChanged, this, &DigitField::noteChange);
    // Qt keeps two pixels inside the frame on either side; the two bold digits
    // need them to fit the twenty-pixel field.
    setTextMargins(-2, 0, -2, 0);
    // Paints every pixel of its cell (see paintEvent), so a new text repaints
    // the field alone and not the group and the window beneath it as well.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void DigitField::makeDisplayOnly() {
    setReadOnly(true);
    setFocusPolicy(Qt::ClickFocus);
    setCursor(Qt::ArrowCursor);
}

void DigitField::write(const QString& text) {
    setValidator(nullptr);
    setText(text);
    setValidator(limit_);
}

void DigitField::noteChange() {
    // The current text, not the signal's: a nested write may have replaced it.
    if (text() == shown_) {
        return;
    }
    shown_ = text();
    emit changed();
}

void DigitField::initStyleOption(QStyleOptionFrame* option) const {
    QLineEdit::initStyleOption(option);
    option->state &= ~QStyle::State_ReadOnly;
}

void DigitField::paintEvent(QPaintEvent* event) {
    // The face colour that the group would show where the border leaves a gap.
    QPainter(this).fillRect(rect(), palette().window());
    QLineEdit::paintEvent(event);
}

void DigitField::keyPressEvent(QKeyEvent* event) {
    if (!isReadOnly() && event->matches(QKeySequence::Paste)) {
        pasteWithinLimit();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DigitField::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Newer Qt names the entry; Qt 6.4 only gives it its (translated) text.
    const QString pasteText = QLineEdit::tr("&Paste");
    for (QAction* action : menu->actions()) {
        if (action->objectName() == QLatin1String("edit-paste") ||
            action->text().section(QLatin1Char('\t'), 0, 0) == pasteText) {
            action->disconnect();
            connect(action, &QAction::triggered, this, &DigitField::pasteWithinLimit);
        }
    }
    menu->popup(event->globalPos());
}

void DigitField::pasteWithinLimit() {
    if (isReadOnly()) {
        return;
    }
    const int kept = static_cast<int>(text().size() - selectedText().size());
    const QString clip = QGuiApplication::clipboard()->text();
    const QString fitting = clip.left(std::max(0, kTypedLimit - kept));
    if (!fitting.isEmpty()) {
        insert(fitting);
    }
}

}  // namespace quindelo
