#include "formfixture.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTimer>

#include "clock/elementname.h"
#include "clock/umschaltung.h"

namespace quindelo::testing {

FormFixture::FormFixture(Timer timer)
    : form(std::make_unique<TForm1>(clock, QString::fromLatin1(kTitle))) {
    if (timer == Timer::Stopped) {
        form->TmrZeitgeber->stop();
    }
}

void FormFixture::runTimer() {
    form->TmrZeitgeber->start();
}

FormFixture::~FormFixture() {
    form.reset();
    QGuiApplication::clipboard()->clear();
}

bool FormFixture::show() {
    form->show();
    // The offscreen platform activates a window as it is shown; waiting for it
    // is what makes the focus and the window's shortcuts work.
    form->activateWindow();
    return QTest::qWaitForWindowActive(form.get()) && QApplication::focusWidget() != nullptr;
}

void FormFixture::key(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(static_cast<QWidget*>(nullptr), key, modifiers);
    settle();
}

void FormFixture::type(const QString& text) {
    for (const QChar c : text) {
        QTest::keyClicks(nullptr, QString(c));
        settle();
    }
}

void FormFixture::paste(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    key(Qt::Key_V, Qt::ControlModifier);
}

void FormFixture::click(QWidget* widget, Qt::MouseButton button) {
    QTest::mouseClick(widget, button);
    settle();
}

void FormFixture::write(std::string_view field, std::string_view text) {
    form->setText(field, text);
    settle();
}

void FormFixture::settle() {
    if (!boxes.settle()) {
        QTest::qFail("a message box was not closed", __FILE__, __LINE__);
    }
}

void FormFixture::empty(QWidget* field) {
    click(field);
    key(Qt::Key_A, Qt::ControlModifier);
    key(Qt::Key_Delete);
}

int FormFixture::row(std::string_view unit, std::string_view panel) const {
    int sum = 0;
    for (const int weight : kWeights) {
        sum += isLit(form->fill(ledName(unit, weight, panel))) ? weight : 0;
    }
    return sum;
}

QString FormFixture::focusName() {
    const QWidget* focus = QApplication::focusWidget();
    return focus == nullptr ? QString() : focus->objectName();
}

}  // namespace quindelo::testing
