// What a test saw of one modal message box while it was open.
#pragma once

#include <QMessageBox>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

namespace quindelo::testing {

struct SeenBox {
    QString caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString text;
    QStringList buttons;      // the captions of all its buttons
    bool okHasFocus = false;  // its only button had the keyboard focus
    QSize iconSize;           // of the icon picture, in logical pixels
    QRect frame;              // the outer geometry, on the screen
    bool hasCloseBox = false;

    // "Fehler (error): <text>", the form the tests compare.
    QString summary() const;
};

// The summary of a box of that caption and kind.
QString errorBox(const QString& caption, const QString& text);
QString informationBox(const QString& text);
// The summary of the error report of a text that does not parse, under the
// title the window tests build the window with.
QString notAnIntegerBox(const QString& text);

}  // namespace quindelo::testing
