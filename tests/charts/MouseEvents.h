#pragma once
// The application object of the widget tests (offscreen), with the Simplified Chinese
// language library of the build loaded, and a few event helpers.
#include <gtest/gtest.h>
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include "lang/Resources.h"

class QtTestEnv : public testing::Environment {
  public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "charts_test";
        static char* argv[] = {name, nullptr};
        // The widgets render offscreen at a fixed time zone however the test is started.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("TZ", "UTC");
        app = new QApplication(argc, argv);
        LoadLanguageLibraryFrom(TAVLO_DIST_DIR "/Language/chinese.so");
    }
    QApplication* app = nullptr;
};

inline void SendMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button,
                      Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

inline void Press(QWidget* w, QPoint at, Qt::MouseButton b = Qt::LeftButton) {
    SendMouse(w, QEvent::MouseButtonPress, at, b, b);
}
inline void Drag(QWidget* w, QPoint at, Qt::MouseButton b = Qt::LeftButton) {
    SendMouse(w, QEvent::MouseMove, at, Qt::NoButton, b);
}
inline void Release(QWidget* w, QPoint at, Qt::MouseButton b = Qt::LeftButton) {
    SendMouse(w, QEvent::MouseButtonRelease, at, b, Qt::NoButton);
}
