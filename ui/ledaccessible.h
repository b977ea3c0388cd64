// What a screen reader learns of an LED: its name ("Minuten 8, Frei
// Programmierbar") and whether it is lit ("an" or "aus").
#pragma once

#include <QAccessibleWidget>

namespace quindelo {

class Led;

class LedAccessible : public QAccessibleWidget {
public:
    explicit LedAccessible(Led* led);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;

    // The factory for QAccessible::installFactory().
    static QAccessibleInterface* create(const QString& className, QObject* object);

private:
    Led* led() const;
};

}  // namespace quindelo
