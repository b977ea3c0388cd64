#include "boxcloser.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace quindelo::testing {

BoxCloser::BoxCloser() {
    qApp->installEventFilter(this);
}

BoxCloser::~BoxCloser() {
    qApp->removeEventFilter(this);
}

QStringList BoxCloser::summaries() const {
    QStringList lines;
    for (const SeenBox& box : seen) {
        lines << box.summary();
    }
    return lines;
}

int BoxCloser::openBoxes() {
    int open = 0;
    for (const QWidget* widget : QApplication::topLevelWidgets()) {
        open += qobject_cast<const QMessageBox*>(widget) != nullptr && widget->isVisible();
    }
    return open;
}

bool BoxCloser::settle() {
    return QTest::qWaitFor([this] { return handling_ == 0 && openBoxes() == 0; },
                           kPatienceMs + 1000);
}

bool BoxCloser::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show) {
        if (auto* box = qobject_cast<QMessageBox*>(watched)) {
            ++handling_;
            const QPointer<QMessageBox> guarded(box);
            QWidget* before = QApplication::activeWindow();
            const QPointer<QWidget> previous(before != nullptr && before != box ? before
                                             : box->parentWidget() != nullptr
                                                 ? box->parentWidget()->window()
                                                 : nullptr);
            // Once the box is up and the input that opened it has returned.
            QTimer::singleShot(0, this, [this, guarded, previous] {
                handle(guarded, previous);
                --handling_;
            });
            QTimer::singleShot(kPatienceMs, this, [guarded] {
                if (guarded && guarded->isVisible()) {
                    QTest::qFail("a message box stayed open", __FILE__, __LINE__);
                    guarded->done(0);
                }
            });
        }
    }
    return QObject::eventFilter(watched, event);
}

void BoxCloser::handle(const QPointer<QMessageBox>& box, const QPointer<QWidget>& previous) {
    if (!box || !box->isVisible()) {
        return;
    }
    // The box takes the focus once it is the active window. (qWaitForWindowActive
    // would not wait: a box counts as active while the window it stands over is.)
    if (!QTest::qWaitFor([&] { return !box || QApplication::activeWindow() == box; })) {
        QTest::qFail("a message box did not become active", __FILE__, __LINE__);
    }
    if (!box) {
        return;
    }
    SeenBox record;
    record.caption = box->windowTitle();
    record.icon = box->icon();
    record.text = box->text();
    for (const QAbstractButton* button : box->buttons()) {
        record.buttons << button->text();
    }
    record.okHasFocus =
        box->buttons().size() == 1 && QApplication::focusWidget() == box->buttons().front();
    record.iconSize = box->iconPixmap().deviceIndependentSize().toSize();
    record.frame = box->frameGeometry();
    record.hasCloseBox = box->windowFlags().testFlag(Qt::WindowCloseButtonHint);
    seen.append(record);

    if (whileOpen) {
        whileOpen(*box);
    }
    // A user can answer only the box on top: one opened over this one is
    // closed first, as its own handler does once it has run.
    if (!QTest::qWaitFor([&] { return !box || QApplication::activeModalWidget() == box; },
                         kPatienceMs)) {
        QTest::qFail("a message box stayed under another", __FILE__, __LINE__);
    }
    if (box) {
        close(*box);
    }
    if (box && box->isVisible()) {
        QTest::qFail("a message box did not close", __FILE__, __LINE__);
        box->done(0);
    }
    // The offscreen platform has no window manager to hand the activation back
    // to the window the box came up over; do what one would.
    if (previous && previous->isVisible()) {
        previous->activateWindow();
        if (!QTest::qWaitForWindowActive(previous)) {
            QTest::qFail("the window under a message box did not become active again", __FILE__,
                         __LINE__);
        }
    }
}

void BoxCloser::close(QMessageBox& box) {
    switch (way) {
        case Way::ClickOk:
            if (!box.buttons().isEmpty()) {
                QTest::mouseClick(box.buttons().front(), Qt::LeftButton);
            }
            break;
        case Way::Enter:
            QTest::keyClick(box.windowHandle(), Qt::Key_Return);
            break;
        case Way::Space:
            QTest::keyClick(box.windowHandle(), Qt::Key_Space);
            break;
        case Way::Escape:
            QTest::keyClick(box.windowHandle(), Qt::Key_Escape);
            break;
        case Way::CloseBox:
            // What the window system does when the title bar's close box is clicked.
            box.windowHandle()->close();
            break;
    }
}

}  // namespace quindelo::testing
