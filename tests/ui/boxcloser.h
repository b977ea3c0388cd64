// Watches for the program's modal message boxes. Each one is recorded as it
// opens and then closed with a real click or key, so a test can say exactly
// which boxes appeared, in which order, and no box can leave a test hanging.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>

#include "seenbox.h"

class QMessageBox;

namespace quindelo::testing {

class BoxCloser : public QObject {
    Q_OBJECT

public:
    enum class Way { ClickOk, Enter, Space, Escape, CloseBox };

    // Watches every box of the application until destroyed.
    BoxCloser();
    ~BoxCloser() override;

    // Every box so far, oldest first.
    QList<SeenBox> seen;
    QStringList summaries() const;

    // How each box is closed.
    Way way = Way::ClickOk;

    // Runs while each box is open, after it is recorded and before it is closed.
    std::function<void(QMessageBox&)> whileOpen;

    // A box still open this long after it appeared fails the test and is closed.
    static constexpr int kPatienceMs = 5000;

    // Boxes open in the application, closed ones not yet deleted aside.
    static int openBoxes();

    // Lets the event loop run until every box that opened has been recorded
    // and closed, and what follows each box has run: what a user does between
    // one input and the next. The boxes open without waiting for the user, so
    // an input returns while its box is still open. False after kPatienceMs.
    [[nodiscard]] bool settle();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void handle(const QPointer<QMessageBox>& box, const QPointer<QWidget>& previous);
    void close(QMessageBox& box);

    int handling_ = 0;  // boxes shown and not yet handled to the end
};

}  // namespace quindelo::testing
