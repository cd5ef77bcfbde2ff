#pragma once

// Identifiers of the shared application layer: commands, dialogs, controls
// and strings, with the numbers the resources use.

#include "platform/classlib/command_ids.h"

#include <cstdint>

// Help menu: choose the interface language.
inline constexpr CommandId ID_CHOOSE_LANGUAGE = 57705;

inline constexpr uint32_t IDD_ABOUTBOX = 3002;
inline constexpr uint32_t IDD_SELECT_LANGUAGE_START = 3010; // with check box 301, no Cancel
inline constexpr uint32_t IDD_SELECT_LANGUAGE = 3011;       // from the menu, with Cancel

inline constexpr uint32_t IDC_DO_NOT_ASK_AGAIN = 301;
inline constexpr uint32_t IDC_LANGUAGE_LIST = 451;
inline constexpr uint32_t IDC_ABOUT_DESCRIPTION = 100;
inline constexpr uint32_t IDC_ABOUT_VERSION = 101;
inline constexpr uint32_t IDC_ABOUT_COPYRIGHT = 102;
inline constexpr uint32_t IDC_ABOUT_TEXT = 103;
inline constexpr uint32_t IDC_ABOUT_LOGO = 200;

inline constexpr uint32_t IDS_CRT_LOCALE = 1007;   // "english", "german", ...
inline constexpr uint32_t IDS_REGISTRY_KEY = 1008; // "Orbelin"
// "For the changes to take effect, the program must be restarted. ..."
inline constexpr uint32_t IDS_RESTART_QUESTION = 1023;
// The View menu the frames add, its touch-mode entry, and Help Topics.
inline constexpr uint32_t IDS_VIEW_MENU = 9181;
inline constexpr uint32_t IDS_TOUCH_MODE = 9182;
inline constexpr uint32_t IDS_HELP_TOPICS = 9183;
// "No help is installed for %1.", the program's title.
inline constexpr uint32_t IDS_NO_HELP_INSTALLED = 9184;

// The logo of the About box: custom resource 1 of type 300.
inline constexpr const char16_t* kLogoResourceName = u"1";
inline constexpr uint16_t kLogoResourceType = 300;

// The program's title and the main frame's menu.
inline constexpr uint32_t IDS_APP_TITLE = 57344;
inline constexpr uint32_t IDR_MAINFRAME = 128;
