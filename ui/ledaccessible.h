// What a screen reader learns of an LED: its name ("Minuten 8, Frei
// Programmierbar"), whether it is lit (checked; "an" or "aus"), and, where a
// mouse press does something, a press action that does the same.
#pragma once

#include <QAccessibleWidget>

namespace quindelo {

class Led;

class LedAccessible : public QAccessibleWidget {
public:
    explicit LedAccessible(Led* led);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;

    // Press, on an LED that takes presses; nothing else (an LED never takes
    // the focus).
    QStringList actionNames() const override;
    // The press comes a moment later from the event loop, as a button's
    // does: a message box it opens must not hold up the screen reader's call.
    void doAction(const QString& actionName) override;

private:
    Led* led() const;
};

}  // namespace quindelo
