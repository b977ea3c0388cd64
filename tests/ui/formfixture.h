// One main window per test: built on a settable clock, shown, active, with
// every message box watched. The helpers send real key and mouse events,
// each to wherever the window system would deliver it, and after each one
// wait, as a user would, until every box it opened has been closed.
#pragma once

#include <QString>
#include <memory>
#include <string_view>

#include "boxcloser.h"
#include "settableclock.h"
#include "ui/tform1.h"

class QWidget;

namespace quindelo::testing {

class FormFixture {
public:
    // The title the window is built with, and so the error report's caption.
    static constexpr const char* kTitle = "Uhrtest";

    // The window's timer, stopped unless a test is about it: a tick in the
    // middle of a test would rewrite the system-time panel under it.
    enum class Timer { Stopped, Running };

    explicit FormFixture(Timer timer = Timer::Stopped);
    ~FormFixture();

    // Starts the stopped timer: the next tick comes within a second.
    void runTimer();

    // Shows the window and waits until it is active, with the focus inside.
    [[nodiscard]] bool show();

    // To the focus window, as a keyboard would; type() one character at a
    // time, the boxes of each closed before the next.
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void type(const QString& text);
    // Puts text on the clipboard and presses Ctrl+V.
    void paste(const QString& text);

    void click(QWidget* widget, Qt::MouseButton button = Qt::LeftButton);

    // Clicks into the field and deletes its text, with the keyboard.
    void empty(QWidget* field);

    // The program's own write, and then the boxes it opened closed.
    void write(std::string_view field, std::string_view text);

    // Waits until every box is closed and what follows it has run; a box
    // that stays fails the test.
    void settle();

    // The sum of the weights of the lit LEDs in one row.
    int row(std::string_view unit, std::string_view panel = "Prog") const;

    // The object name of the widget with the keyboard focus, or "" for none.
    static QString focusName();

    SettableClock clock;
    BoxCloser boxes;
    std::unique_ptr<TForm1> form;
};

}  // namespace quindelo::testing
