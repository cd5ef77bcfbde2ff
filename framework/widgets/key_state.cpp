#include "framework/widgets/key_state.h"

#include <QGuiApplication>

bool IsKeyDown(int virtualKey, bool asynchronous)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    const Qt::KeyboardModifiers modifiers =
        asynchronous ? QGuiApplication::queryKeyboardModifiers() : QGuiApplication::keyboardModifiers();
    const Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
    switch (virtualKey) {
    case VirtualKey::LButton:
        return buttons & Qt::LeftButton;
    case VirtualKey::RButton:
        return buttons & Qt::RightButton;
    case VirtualKey::MButton:
        return buttons & Qt::MiddleButton;
    case VirtualKey::Shift:
        return modifiers & Qt::ShiftModifier;
    case VirtualKey::Control:
        return modifiers & Qt::ControlModifier;
    case VirtualKey::Menu:
        return modifiers & Qt::AltModifier;
    default:
        return false;
    }
}
