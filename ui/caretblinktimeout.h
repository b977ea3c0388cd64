// Stops the text caret's blinking once the user has left the program alone
// for a while, and lets it blink again at the next key, click or change of
// focus, as GTK does. A window left open all day then no longer wakes twice a
// second to blink a caret nobody is looking at; the caret stays drawn, steady.
// Qt's text fields blink for as long as they have the focus, with no pause of
// their own (6.4, 6.8 and 6.11), and the one switch Qt gives for their blink
// is the application's flash time. Tests: ui_caretblinktimeout,
// e2e_caret_blink.
#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>

class QEvent;

namespace quindelo {

class CaretBlinkTimeout : public QObject {
    Q_OBJECT

public:
    // GTK's default: ten seconds after the last input.
    static constexpr std::chrono::milliseconds kAfterLastInput{10000};

    // Watches all of the application's input, and counts from now. Blinking
    // is the desktop's to give: this only turns it off while nobody types or
    // clicks, and gives it back after.
    explicit CaretBlinkTimeout(std::chrono::milliseconds afterLastInput, QObject* parent = nullptr);
    ~CaretBlinkTimeout() override;

    bool steady() const { return steady_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void holdSteady();
    void blinkAgain();

    QTimer quiet_;
    bool steady_ = false;
};

}  // namespace quindelo
