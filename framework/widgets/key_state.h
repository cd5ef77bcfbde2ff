#pragma once

// Virtual keys that callers ask about.
namespace VirtualKey {
inline constexpr int LButton = 0x01;
inline constexpr int RButton = 0x02;
inline constexpr int MButton = 0x04;
inline constexpr int Shift = 0x10;
inline constexpr int Control = 0x11;
inline constexpr int Menu = 0x12; // Alt
inline constexpr int Back = 0x08;
inline constexpr int Tab = 0x09;
inline constexpr int Return = 0x0D;
inline constexpr int Escape = 0x1B;
inline constexpr int Space = 0x20;
inline constexpr int Prior = 0x21; // Page Up
inline constexpr int Next = 0x22;  // Page Down
inline constexpr int End = 0x23;
inline constexpr int Home = 0x24;
inline constexpr int Left = 0x25;
inline constexpr int Up = 0x26;
inline constexpr int Right = 0x27;
inline constexpr int Down = 0x28;
inline constexpr int Insert = 0x2D;
inline constexpr int Delete = 0x2E;
inline constexpr int F2 = 0x71;
} // namespace VirtualKey

// The virtual key of a Qt key (Qt::Key_Backtab is Tab), 0 for keys without
// one here. Letters and digits keep their code ('A' to 'Z', '0' to '9').
int VirtualKeyFromQtKey(int qtKey);
// The other way round; 0 for virtual keys without a Qt key here.
int QtKeyFromVirtualKey(int virtualKey);

// True when the key or mouse button is down: now (asynchronous), or as the
// events handled so far say. Other keys give false.
bool IsKeyDown(int virtualKey, bool asynchronous = false);

// Modifier flags as accelerators carry them.
namespace ModifierKey {
inline constexpr int Shift = 4;
inline constexpr int Control = 8;
inline constexpr int Alt = 16;
} // namespace ModifierKey

// The modifier keys held right now, as ModifierKey flags.
int GetModifierKeys();

// True when the left, right or middle mouse button is down now.
bool IsMouseButtonDown();
