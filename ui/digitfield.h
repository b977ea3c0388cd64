// A two-digit field of the clock face. The user can type or paste at most two
// characters; the program's own writes are never cut. A read-only field looks
// exactly like an editable one.
#pragma once

#include <QLineEdit>

namespace quindelo {

class DigitField : public QLineEdit {
    Q_OBJECT

public:
    static constexpr int kTypedLimit = 2;

    explicit DigitField(QWidget* parent = nullptr);

    // Read-only, reached only by a click, with the arrow cursor.
    void makeDisplayOnly();

protected:
    void initStyleOption(QStyleOptionFrame* option) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Inserts as much of the clipboard as fits the typing limit.
    void pasteWithinLimit();
};

}  // namespace quindelo
