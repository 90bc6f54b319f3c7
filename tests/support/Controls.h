#pragma once
#include <QString>
#include <QWidget>
#include <gtest/gtest.h>

// The control of that object name inside a window; a missing one fails the
// test where it was asked for.
template <class T = QWidget>
T* findControl(const QWidget* window, const QString& name) {
    T* w = window ? window->findChild<T*>(name) : nullptr;
    EXPECT_NE(w, nullptr) << "no control " << name.toStdString();
    return w;
}

// Runs the deletions that closing windows left for the event loop.
void flushDeferredDeletes();

// Text arriving as an input method commits it (a Japanese IME), not as key presses.
void commitInput(QWidget* target, const QString& text);
