// The main() of a window test: the application in the program's style, then
// the test object's slots.
#pragma once

#include <QApplication>
#include <QTest>

#include "ui/applicationsetup.h"

#define QUINDELO_UI_TEST_MAIN(TestObject)       \
    int main(int argc, char* argv[]) {          \
        QApplication app(argc, argv);           \
        quindelo::setUpApplication();           \
        TestObject test;                        \
        return QTest::qExec(&test, argc, argv); \
    }
