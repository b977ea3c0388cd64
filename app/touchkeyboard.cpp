#include "touchkeyboard.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>
#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QInputDevice>
#include <QKeyEvent>
#include <QList>
#include <QMouseEvent>
#include <QPointer>
#include <QPointingDevice>
#include <QTimer>
#include <string>

#include "ui/digitfield.h"

namespace quindelo {
namespace {

// A tap on a field the user may change gives the browser an editable element
// with the focus, so that a tablet brings up its numeric keyboard; what that
// keyboard or an input method inserts reaches the field as typed keys, with
// the typing limit and the range boxes as on the desktop. A mouse or a
// desktop keyboard never meets the element: keys keep reaching the window.
class TouchKeyboard : public QObject {
public:
    static TouchKeyboard* instance;

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* field = qobject_cast<DigitField*>(watched);
        if (field == nullptr || field->isReadOnly()) {
            return false;
        }
        if (event->type() == QEvent::MouseButtonPress) {
            const auto* press = static_cast<QMouseEvent*>(event);
            if (press->pointingDevice() != nullptr &&
                press->pointingDevice()->type() == QInputDevice::DeviceType::TouchScreen) {
                field_ = field;
                QTimer::singleShot(0, this, [this] { focusElement(); });
            } else {
                // A mouse: the desktop's keyboard types, as without a tap.
                field_ = nullptr;
            }
        } else if (event->type() == QEvent::FocusIn && field == field_) {
            // Back in the field after a box: the keyboard comes back too,
            // and again if the window's activation takes the browser's focus
            // for Qt's own element a moment later, as it sometimes does.
            QTimer::singleShot(0, this, [this] { focusElement(); });
            QTimer::singleShot(150, this, [this] { focusElement(); });
        }
        return false;
    }

    void insert(const QString& text, bool backspace) {
        if (field_ == nullptr) {
            return;
        }
        if (backspace) {
            pending_.append({Qt::Key_Backspace, QString()});
        }
        for (const QChar c : text) {
            // The key a desktop keyboard would give: Qt's key codes for
            // Latin-1 are their upper-case code points.
            pending_.append({static_cast<int>(c.toUpper().unicode()), QString(c)});
        }
        typePending();
    }

private:
    struct Key {
        int key;
        QString text;
    };

    // A box that one of the keys opens does not wait for the user, and these
    // keys reach the field past it: the rest waits until the box is closed
    // and what follows it has run, then goes on into the field.
    void typePending() {
        while (!pending_.isEmpty() && field_ != nullptr) {
            if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                connect(
                    box, &QDialog::finished, this, [this] { typePending(); },
                    Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
                return;
            }
            const Key next = pending_.takeFirst();
            typeKey(next.key, next.text);
        }
        pending_.clear();
    }

    void typeKey(int key, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(field_, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        if (field_ != nullptr) {
            QCoreApplication::sendEvent(field_, &release);
        }
    }

    void focusElement() {
        using emscripten::val;
        if (field_ == nullptr || !field_->hasFocus() ||
            (!element_.isUndefined() &&
             element_.strictlyEquals(val::global("document")["activeElement"]))) {
            return;
        }
        // As when the field is reached by Tab: what comes in replaces its
        // text, which the two-character limit would otherwise refuse (the
        // element, empty, has no text for a Backspace to take).
        field_->selectAll();
        if (element_.isUndefined()) {
            val document = val::global("document");
            element_ = document.call<val>("createElement", std::string("input"));
            element_.set("type", std::string("text"));
            element_.set("inputMode", std::string("numeric"));
            element_.call<void>("setAttribute", std::string("autocomplete"), std::string("off"));
            element_.call<void>("setAttribute", std::string("id"), std::string("touch-input"));
            document["body"].call<void>("appendChild", element_);
            element_.call<void>("addEventListener", std::string("input"),
                                val::module_property("quindeloTouchInput"));
        }
        // A screen reader names the element as the field it types into.
        if (QAccessibleInterface* field = QAccessible::queryAccessibleInterface(field_.data())) {
            element_.call<void>("setAttribute", std::string("aria-label"),
                                field->text(QAccessible::Name).toStdString());
        }
        element_.call<void>("focus");
    }

    QPointer<DigitField> field_;
    QList<Key> pending_;
    emscripten::val element_ = emscripten::val::undefined();
};

TouchKeyboard* TouchKeyboard::instance = nullptr;

void touchInput(emscripten::val event) {
    const emscripten::val data = event["data"];
    const std::string type =
        event["inputType"].isString() ? event["inputType"].as<std::string>() : std::string();
    const QString text =
        data.isString() ? QString::fromStdString(data.as<std::string>()) : QString();
    event["target"].set("value", std::string());
    if (TouchKeyboard::instance != nullptr) {
        TouchKeyboard::instance->insert(text, type == "deleteContentBackward");
    }
}

}  // namespace

EMSCRIPTEN_BINDINGS(quindelo_touch_keyboard) {
    emscripten::function("quindeloTouchInput", &touchInput);
}

void installTouchKeyboard(QApplication& app) {
    TouchKeyboard::instance = new TouchKeyboard;
    TouchKeyboard::instance->setParent(&app);
    app.installEventFilter(TouchKeyboard::instance);
}

}  // namespace quindelo
