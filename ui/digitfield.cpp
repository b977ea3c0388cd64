#include "digitfield.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFrame>
#include <QValidator>

namespace quindelo {

namespace {

// Where the first `characters` characters of text end, in UTF-16 units. A
// surrogate pair is one character; a lone surrogate counts as one as well.
qsizetype unitsOf(QStringView text, qsizetype characters) {
    qsizetype end = 0;
    for (; characters > 0 && end < text.size(); --characters) {
        const bool pair =
            text[end].isHighSurrogate() && end + 1 < text.size() && text[end + 1].isLowSurrogate();
        end += pair ? 2 : 1;
    }
    return end;
}

// The paste entry of QLineEdit's context menu. Qt 6.8 and 6.11 name it; Qt
// 6.4 gives it only its translated text, which a build against 6.4 also
// looks for. Test: ui_digitfield contextMenuPasteStopsAtTwoCharacters, in
// English and in German.
bool isPasteEntry(const QAction& action) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    return action.objectName() == QLatin1String("edit-paste");
#else
    return action.objectName() == QLatin1String("edit-paste") ||
           action.text().section(QLatin1Char('\t'), 0, 0) == QLineEdit::tr("&Paste");
#endif
}

qsizetype characterCount(QStringView text) {
    qsizetype count = 0;
    for (qsizetype end = 0; end < text.size(); end += unitsOf(text.mid(end), 1)) {
        ++count;
    }
    return count;
}

// Refuses any user edit that would leave more than two characters, counted
// as code points and not as Qt's UTF-16 units. Unlike setMaxLength(), a
// validator does not cut setText(); but it does judge it, and after a text it
// finds invalid Qt lets the next edit through unchecked (6.4, 6.8 and 6.11
// alike), so write() takes the validator away for the program's own texts.
// Test: ui_digitfield typingStaysLimitedAfterALongerProgramWrite.
class TypedLimit : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        return characterCount(input) <= DigitField::kTypedLimit ? Acceptable : Invalid;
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
    writing_ = true;
    setText(text);
    writing_ = false;
    setValidator(limit_);
}

void DigitField::noteChange() {
    // The current text, not the signal's: a nested write may have replaced it.
    if (text() == shown_) {
        return;
    }
    shown_ = text();
    if (!writing_) {
        emit changed();
    }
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
        pasteWithinLimit(QGuiApplication::clipboard()->text());
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DigitField::mouseReleaseEvent(QMouseEvent* event) {
    // Qt's own middle-click paste of the primary selection goes through the
    // validator whole, so a longer selection would insert nothing at all
    // (6.4, 6.8 and 6.11). Test: ui_digitfield middleClickPastesLikeCtrlV.
    // Like Qt, it pastes at the cursor the press has placed, not over a
    // selection.
    if (event->button() == Qt::MiddleButton && !isReadOnly() &&
        QGuiApplication::clipboard()->supportsSelection()) {
        deselect();
        pasteWithinLimit(QGuiApplication::clipboard()->text(QClipboard::Selection));
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void DigitField::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (QAction* action : menu->actions()) {
        if (isPasteEntry(*action)) {
            action->disconnect();
            connect(action, &QAction::triggered, this,
                    [this] { pasteWithinLimit(QGuiApplication::clipboard()->text()); });
        }
    }
    menu->popup(event->globalPos());
}

void DigitField::pasteWithinLimit(const QString& pasted) {
    if (isReadOnly()) {
        return;
    }
    const qsizetype kept = characterCount(text()) - characterCount(selectedText());
    const QString fitting =
        pasted.left(unitsOf(pasted, std::max<qsizetype>(0, kTypedLimit - kept)));
    if (!fitting.isEmpty()) {
        insert(fitting);
    }
}

}  // namespace quindelo
