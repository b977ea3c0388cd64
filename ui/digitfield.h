// A two-digit field of the clock face. The user can type or paste at most two
// characters, each a whole code point, whichever way the paste comes; the
// program's own writes are never cut. A read-only field looks exactly like an
// editable one.
#pragma once

#include <QLineEdit>

class QValidator;

namespace quindelo {

class DigitField : public QLineEdit {
    Q_OBJECT

public:
    static constexpr int kTypedLimit = 2;

    explicit DigitField(QWidget* parent = nullptr);

    // Read-only, reached only by a click, with the arrow cursor.
    void makeDisplayOnly();

    // The program's own write: never cut, and it leaves the limit in force for
    // the user's next edit. It raises no changed(): whoever writes knows.
    void write(const QString& text);

signals:
    // An edit made the text differ from what it was: typed or pasted. Qt's
    // textChanged() also comes when an edit puts back the same text.
    void changed();

protected:
    void initStyleOption(QStyleOptionFrame* option) const override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Inserts as many whole characters of pasted as fit the typing limit. Qt's
    // own paste hands the validator the whole clipboard, which then refuses
    // all of it: Qt 6.4, 6.8 and 6.11. Test: ui_digitfield
    // typingAndPastingStopAtTwoCharacters.
    void pasteWithinLimit(const QString& pasted);
    void noteChange();

    QValidator* limit_;
    QString shown_;  // the text as of the last edit or write
    bool writing_ = false;
};

}  // namespace quindelo
