#pragma once

// Help requests of the class layer: F1 in a frame, a dialog or a message box
// asks for help with the context of what has the focus, numbered as the
// class library numbers them. The framework installs what answers the
// request (the help client); without it, help requests do nothing.

#include <QtGlobal>

#include <cstdint>
#include <functional>

class QWidget;

// Context bases: commands, resources (frames, dialogs), prompts (message boxes).
inline constexpr uint32_t HID_BASE_COMMAND = 0x10000;
inline constexpr uint32_t HID_BASE_RESOURCE = 0x20000;
inline constexpr uint32_t HID_BASE_PROMPT = 0x30000;

// Help commands.
inline constexpr uint32_t HELP_COMMAND_TOPIC = 0x0000;   // HH_DISPLAY_TOPIC
inline constexpr uint32_t HELP_COMMAND_CONTEXT = 0x000F; // HH_HELP_CONTEXT

// Answers a help request of a window with data and command.
using HtmlHelpHandler = std::function<void(QWidget* window, uint32_t data, uint32_t command)>;
// Installs the handler; returns the previous one.
HtmlHelpHandler SetHtmlHelpHandler(HtmlHelpHandler handler);

// Hands the request to the handler, when there is one.
void AfxHtmlHelp(QWidget* window, uint32_t data, uint32_t command);
