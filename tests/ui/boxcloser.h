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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void handle(const QPointer<QMessageBox>& box, const QPointer<QWidget>& previous);
    void close(QMessageBox& box);
};

}  // namespace quindelo::testing
