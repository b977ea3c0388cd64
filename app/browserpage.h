// What the program does differently when it runs as a web page.
#pragma once

class QApplication;

namespace quindelo {

// Before the application object: keys reach the window as key events, as on
// the desktop, and not through Qt's text-input element for browsers, whose
// typed text never reached a field in Chromium (Qt 6.8.2); and a screen
// reader finds the controls from the start, without a switch (in English) to
// press first (at about 2.5 MiB of the page's memory, README).
void prepareBrowserPage();

// Lets Liberation Sans, built into the program, stand in for Arial, which the
// browser does not lend to the page; gives a field tapped on a touch screen
// an element of the page for the on-screen keyboard to type into; and ends
// the program, so that the page can say so, once the application is told to
// quit (Qt's event loop never returns from exec() in a browser).
void setUpBrowserPage(QApplication& app);

// QApplication::exec() on the page: it gives the browser its turn back by
// unwinding the caller's stack, which runs the destructors there, so what
// the program runs on must live on the heap. Qt's event loop takes that
// unwinding for an exception thrown from an event handler; its warning is
// left out, as nothing was thrown.
int execOnPage();

}  // namespace quindelo
