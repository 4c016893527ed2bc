#pragma once

#include <QApplication>

// The one application object of the window tests (offscreen).
inline QApplication& testApp()
{
    static int argc = 1;
    static char name[] = "language_widget_tests";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance())
        new QApplication(argc, argv);
    return *static_cast<QApplication*>(QApplication::instance());
}
