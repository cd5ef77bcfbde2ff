/*
 * Answers key, mouse-button and modifier queries, and converts between Qt key codes and the
 * VirtualKey codes. Without a QGuiApplication, each query gives false or 0. Both converters use
 * the same three rules: letters and digits keep their code, F1 to F24 map onto 0x70 upward, and
 * the other keys come from one table of pairs.
 */
#include "framework/widgets/key_state.h"

#include <QGuiApplication>

bool IsKeyDown(int virtualKey, bool asynchronous)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    // queryKeyboardModifiers asks the platform for the state right now, while keyboardModifiers
    // gives the state as of the last handled event.
    const Qt::KeyboardModifiers modifiers =
        asynchronous ? QGuiApplication::queryKeyboardModifiers() : QGuiApplication::keyboardModifiers();
    // Mouse buttons come from the event state in both modes.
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

// Always reads the state right now. For example, Ctrl+Shift gives 8|4 = 12.
int GetModifierKeys()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return 0;
    const Qt::KeyboardModifiers modifiers = QGuiApplication::queryKeyboardModifiers();
    int flags = 0;
    if (modifiers & Qt::ShiftModifier)
        flags |= ModifierKey::Shift;
    if (modifiers & Qt::ControlModifier)
        flags |= ModifierKey::Control;
    if (modifiers & Qt::AltModifier)
        flags |= ModifierKey::Alt;
    return flags;
}

bool IsMouseButtonDown()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    // Buttons other than these three do not count.
    return QGuiApplication::mouseButtons() & (Qt::LeftButton | Qt::RightButton | Qt::MiddleButton);
}

namespace {

struct KeyPair
{
    int qtKey;
    int virtualKey;
};

// Qt keys that share a virtual key come after the one a virtual key maps back to.
constexpr KeyPair kKeys[] = {
    {Qt::Key_Backspace, VirtualKey::Back}, {Qt::Key_Tab, VirtualKey::Tab},
    {Qt::Key_Backtab, VirtualKey::Tab},    {Qt::Key_Return, VirtualKey::Return},
    {Qt::Key_Enter, VirtualKey::Return},   {Qt::Key_Escape, VirtualKey::Escape},
    {Qt::Key_Space, VirtualKey::Space},    {Qt::Key_PageUp, VirtualKey::Prior},
    {Qt::Key_PageDown, VirtualKey::Next},  {Qt::Key_End, VirtualKey::End},
    {Qt::Key_Home, VirtualKey::Home},      {Qt::Key_Left, VirtualKey::Left},
    {Qt::Key_Up, VirtualKey::Up},          {Qt::Key_Right, VirtualKey::Right},
    {Qt::Key_Down, VirtualKey::Down},      {Qt::Key_Insert, VirtualKey::Insert},
    {Qt::Key_Delete, VirtualKey::Delete},  {Qt::Key_Shift, VirtualKey::Shift},
    {Qt::Key_Control, VirtualKey::Control}, {Qt::Key_Alt, VirtualKey::Menu},
};

// F24 therefore maps to 0x70 + 23 = 0x87.
constexpr int kFirstFunctionKey = 0x70; // F1

// Qt's codes for A–Z and 0–9 are their ASCII codes, the same values the virtual keys use, so these
// pass through unchanged.
bool isLetterOrDigit(int key)
{
    return (key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9);
}

} // namespace

int VirtualKeyFromQtKey(int qtKey)
{
    if (isLetterOrDigit(qtKey))
        return qtKey;
    // Key_F5 gives 0x70 + 4 = 0x74.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return kFirstFunctionKey + (qtKey - Qt::Key_F1);
    // Key_Backtab and Key_Enter find their own pairs and give Tab and Return.
    for (const KeyPair& pair : kKeys) {
        if (pair.qtKey == qtKey)
            return pair.virtualKey;
    }
    return 0;
}

int QtKeyFromVirtualKey(int virtualKey)
{
    if (isLetterOrDigit(virtualKey))
        return virtualKey;
    if (virtualKey >= kFirstFunctionKey && virtualKey < kFirstFunctionKey + 24)
        return Qt::Key_F1 + (virtualKey - kFirstFunctionKey);
    // The first match in table order wins, so Tab gives Key_Tab and Return gives Key_Return, never
    // Backtab or Enter.
    for (const KeyPair& pair : kKeys) {
        if (pair.virtualKey == virtualKey)
            return pair.qtKey;
    }
    return 0;
}
