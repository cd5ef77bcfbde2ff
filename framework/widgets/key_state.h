#pragma once

// Virtual keys that callers ask about.
namespace VirtualKey {
inline constexpr int LButton = 0x01;
inline constexpr int RButton = 0x02;
inline constexpr int MButton = 0x04;
inline constexpr int Shift = 0x10;
inline constexpr int Control = 0x11;
inline constexpr int Menu = 0x12; // Alt
} // namespace VirtualKey

// True when the key or mouse button is down: now (asynchronous), or as the
// events handled so far say. Other keys give false.
bool IsKeyDown(int virtualKey, bool asynchronous = false);
