#pragma once

// A window's help request: nothing when the program has no help file;
// otherwise, with the wait cursor shown, the modes that hold the mouse or
// the keyboard end (open menus and popups close, grabs are released, as the
// stand-in for WM_CANCELMODE to the window, its descendants, its top-level
// window and the mouse's owner), and the help client shows the help.

#include <QString>

#include <cstdint>

class QWidget;

bool HtmlHelp(QWidget* window, const QString& helpFilePath, uint32_t data, uint32_t command);

// Closes open menus and popups and releases the mouse and keyboard grabs.
void CancelModes();
