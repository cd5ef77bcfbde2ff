#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

// A key pressed and released on the widget, as the user types it.
inline void keyClick(QWidget* widget, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}
