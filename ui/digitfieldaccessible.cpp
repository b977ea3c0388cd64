#include "digitfieldaccessible.h"

#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>
#include <vector>

#include "digitfield.h"

namespace quindelo {

namespace {

// QLineEdit keeps this many pixels between its contents and the first character.
constexpr int kLineEditInnerMargin = 2;

// Where each piece of the text begins, in order, and then the length: for a
// text of length n the pieces are [p0, p1), [p1, p2) ... up to n. An empty
// text has no pieces. Characters keep surrogate pairs whole; a word takes the
// blanks after it; line, sentence and paragraph are the whole text, as a
// one-line field has only one of each.
std::vector<int> pieceBounds(const QString& text, QAccessible::TextBoundaryType boundary) {
    const int length = static_cast<int>(text.size());
    std::vector<int> bounds{0};
    for (int i = 1; i < length; ++i) {
        const bool begins = boundary == QAccessible::CharBoundary ? !text.at(i).isLowSurrogate()
                            : boundary == QAccessible::WordBoundary
                                ? !text.at(i).isSpace() && text.at(i - 1).isSpace()
                                : false;
        if (begins) {
            bounds.push_back(i);
        }
    }
    if (length > 0) {
        bounds.push_back(length);
    }
    return bounds;
}

// The index of the piece that holds offset (0..length). At the end of the
// text a character query has none (pieces: the count), while the other
// boundaries answer with the last piece, as the caret there sits in it.
int pieceIndexAt(const std::vector<int>& bounds, int offset,
                 QAccessible::TextBoundaryType boundary) {
    const int pieces = static_cast<int>(bounds.size()) - 1;
    if (offset >= bounds.back()) {
        return boundary == QAccessible::CharBoundary ? pieces : pieces - 1;
    }
    const auto after = std::upper_bound(bounds.begin(), bounds.end(), offset);
    return static_cast<int>(after - bounds.begin()) - 1;
}

QString piece(const QString& text, const std::vector<int>& bounds, int index, int* startOffset,
              int* endOffset) {
    const int pieces = static_cast<int>(bounds.size()) - 1;
    if (index < 0) {
        *startOffset = *endOffset = 0;
        return {};
    }
    if (index >= pieces) {
        *startOffset = *endOffset = static_cast<int>(text.size());
        return {};
    }
    *startOffset = bounds[index];
    *endOffset = bounds[index + 1];
    return text.mid(*startOffset, *endOffset - *startOffset);
}

// Which piece, relative to the one at the offset: -1 before, 0 at, 1 after.
QString pieceNear(const QString& text, int offset, QAccessible::TextBoundaryType boundary, int step,
                  int* startOffset, int* endOffset) {
    if (offset < 0 || offset > text.size()) {
        *startOffset = *endOffset = -1;
        return {};
    }
    const std::vector<int> bounds = pieceBounds(text, boundary);
    return piece(text, bounds, pieceIndexAt(bounds, offset, boundary) + step, startOffset,
                 endOffset);
}

}  // namespace

DigitFieldAccessible::DigitFieldAccessible(DigitField* field)
    : QAccessibleWidget(field, QAccessible::EditableText) {}

DigitField* DigitFieldAccessible::field() const {
    return static_cast<DigitField*>(widget());
}

void* DigitFieldAccessible::interface_cast(QAccessible::InterfaceType t) {
    if (t == QAccessible::TextInterface) {
        return static_cast<QAccessibleTextInterface*>(this);
    }
    if (t == QAccessible::EditableTextInterface) {
        return field()->isReadOnly() ? nullptr
                                     : static_cast<QAccessibleEditableTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(t);
}

QString DigitFieldAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value) {
        return field()->text();
    }
    return QAccessibleWidget::text(t);
}

QAccessible::State DigitFieldAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    // The bridge reports both flags as they are, so only one may be set.
    s.readOnly = field()->isReadOnly();
    s.editable = !s.readOnly;
    s.selectableText = true;
    return s;
}

void DigitFieldAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = -1;
    if (selectionIndex == 0 && field()->hasSelectedText()) {
        *startOffset = field()->selectionStart();
        *endOffset = field()->selectionEnd();
    }
}

int DigitFieldAccessible::selectionCount() const {
    return field()->hasSelectedText() ? 1 : 0;
}

void DigitFieldAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void DigitFieldAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0) {
        field()->deselect();
    }
}

void DigitFieldAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex == 0) {
        field()->setSelection(startOffset, endOffset - startOffset);
    }
}

int DigitFieldAccessible::cursorPosition() const {
    return field()->cursorPosition();
}

void DigitFieldAccessible::setCursorPosition(int position) {
    field()->setCursorPosition(position);
}

QString DigitFieldAccessible::text(int startOffset, int endOffset) const {
    const QString all = field()->text();
    const int start = std::clamp(startOffset, 0, static_cast<int>(all.size()));
    const int end = std::clamp(endOffset, start, static_cast<int>(all.size()));
    return all.mid(start, end - start);
}

QString DigitFieldAccessible::textBeforeOffset(int offset,
                                               QAccessible::TextBoundaryType boundaryType,
                                               int* startOffset, int* endOffset) const {
    return pieceNear(field()->text(), offset, boundaryType, -1, startOffset, endOffset);
}

QString DigitFieldAccessible::textAfterOffset(int offset,
                                              QAccessible::TextBoundaryType boundaryType,
                                              int* startOffset, int* endOffset) const {
    return pieceNear(field()->text(), offset, boundaryType, 1, startOffset, endOffset);
}

QString DigitFieldAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                           int* startOffset, int* endOffset) const {
    return pieceNear(field()->text(), offset, boundaryType, 0, startOffset, endOffset);
}

int DigitFieldAccessible::characterCount() const {
    return static_cast<int>(field()->text().size());
}

QRect DigitFieldAccessible::characterRect(int offset) const {
    const QString all = field()->text();
    if (offset < 0 || offset > all.size()) {
        return {};
    }
    QStyleOptionFrame option;
    option.initFrom(field());
    option.lineWidth =
        field()->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field());
    const QRect contents = field()
                               ->style()
                               ->subElementRect(QStyle::SE_LineEditContents, &option, field())
                               .marginsRemoved(field()->textMargins());
    const QFontMetrics metrics(field()->font());
    const int left =
        contents.left() + kLineEditInnerMargin + metrics.horizontalAdvance(all.left(offset));
    const int width = offset < all.size() ? metrics.horizontalAdvance(all.mid(offset, 1)) : 1;
    const int top = contents.top() + (contents.height() - metrics.height() + 1) / 2;
    return {field()->mapToGlobal(QPoint(left, top)), QSize(width, metrics.height())};
}

int DigitFieldAccessible::offsetAtPoint(const QPoint& point) const {
    if (!field()->rect().contains(field()->mapFromGlobal(point))) {
        return -1;
    }
    const int count = characterCount();
    for (int offset = 0; offset < count; ++offset) {
        if (point.x() < characterRect(offset).right() + 1) {
            return offset;
        }
    }
    return count;
}

void DigitFieldAccessible::scrollToSubstring(int, int) {
    // The field is as wide as its two digits: nothing is ever scrolled away.
}

QString DigitFieldAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    const int count = characterCount();
    if (offset < 0 || offset > count) {
        *startOffset = *endOffset = -1;
        return {};
    }
    *startOffset = 0;
    *endOffset = count;
    return {};
}

void DigitFieldAccessible::deleteText(int startOffset, int endOffset) {
    replaceText(startOffset, endOffset, {});
}

void DigitFieldAccessible::insertText(int offset, const QString& text) {
    replaceText(offset, offset, text);
}

void DigitFieldAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
    const int count = characterCount();
    if (field()->isReadOnly() || startOffset < 0 || startOffset > endOffset || endOffset > count) {
        return;
    }
    // As if the user had selected the range and typed: the field's limit
    // refuses what would not fit.
    if (startOffset == endOffset) {
        field()->setCursorPosition(startOffset);
    } else {
        field()->setSelection(startOffset, endOffset - startOffset);
    }
    field()->insert(text);
}

}  // namespace quindelo
