#include "digitfield.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QStyleOptionFrame>
#include <QValidator>

namespace quindelo {

namespace {

// Refuses any user edit that would leave more than two characters. Qt runs a
// validator only on user input, never on setText(), which is why the limit
// lives here and not in setMaxLength().
class TypedLimit : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        return input.size() <= DigitField::kTypedLimit ? Acceptable : Invalid;
    }
};

}  // namespace

DigitField::DigitField(QWidget* parent) : QLineEdit(parent) {
    setValidator(new TypedLimit(this));
    // Qt keeps two pixels inside the frame on either side; the two bold digits
    // need them to fit the twenty-pixel field.
    setTextMargins(-2, 0, -2, 0);
}

void DigitField::makeDisplayOnly() {
    setReadOnly(true);
    setFocusPolicy(Qt::ClickFocus);
    setCursor(Qt::ArrowCursor);
}

void DigitField::initStyleOption(QStyleOptionFrame* option) const {
    QLineEdit::initStyleOption(option);
    option->state &= ~QStyle::State_ReadOnly;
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
    for (QAction* action : menu->actions()) {
        if (action->objectName() == QLatin1String("edit-paste")) {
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
