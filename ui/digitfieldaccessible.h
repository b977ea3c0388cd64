// What a screen reader learns of a digit field: its name ("Minuten, Frei
// Programmierbar"), its text as one run, and whether the user may change it.
// Qt's own line-edit interface is not used: in Qt 6.4 and 6.8 it never
// returns from a word query at the end of the text (6.11 does); in 6.4, 6.8
// and 6.11 it splits the text into empty attribute runs that make a reader
// speak only the first digit, and calls a read-only field editable too.
// Tests: ui_accessibility fieldTextPieces, fieldTextIsOneAttributeRun and
// fieldIsEditableOrReadOnlyNeverBoth; a11y_atspi.
#pragma once

#include <QAccessibleWidget>

namespace quindelo {

class DigitField;

class DigitFieldAccessible : public QAccessibleWidget,
                             public QAccessibleTextInterface,
                             public QAccessibleEditableTextInterface {
public:
    explicit DigitFieldAccessible(DigitField* field);

    void* interface_cast(QAccessible::InterfaceType t) override;
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;

    // Text: every offset from 0 to the length answers at once, for every
    // boundary; outside that range the answer is empty at -1.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int* startOffset, int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int* startOffset, int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    // One run over the whole text, so that it is read as a whole.
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    // Editable text, only for a field the user may change; an edit is the
    // user's own, so the typing limit holds.
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

private:
    DigitField* field() const;
};

}  // namespace quindelo
