#pragma once

// The Editor's two busy dialogs: "Copy" (3672, clip 27) while course files
// are copied, and "Setup" (3685, clip 28) while an installation package is
// built. Both show their text above the looping clip and have no Cancel.

#include <cstdint>

inline constexpr uint32_t IDD_BUSY_COPY = 3672;
inline constexpr uint32_t IDD_BUSY_SETUP = 3685;
inline constexpr uint16_t IDR_CLIP_COPY = 27;
inline constexpr uint16_t IDR_CLIP_SETUP = 28;

// Registers both forms for CWaitAnimation.
void RegisterEditorBusyDialogs();
