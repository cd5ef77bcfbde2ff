#pragma once

// The start every program with a main frame shares for now: the registry key
// (string 1008, "PX" when it is empty), the user-interface language (switch
// "lang", else the profile value "LangID" of section "Settings"), the
// program's title (string 57344), and the recent-file list with
// "MaxRecentFiles" (default 8) entries.

#include "platform/classlib/doc_template.h"

#include <QStringList>

#include <cstdint>

class CWinApp;

inline constexpr uint32_t IDS_APP_TITLE = 57344;
inline constexpr uint32_t IDR_MAINFRAME = 128;

// The language the arguments or the profile ask for; 0 when neither does.
uint16_t ChooseStartLanguage(const CWinApp& app, const QStringList& arguments);

bool RunBasicStart(CWinApp& app, const QStringList& arguments);

// Registers a template of a plain document, the frame and one empty view,
// and opens a new document in it; false when the frame cannot be made.
bool OpenMainFrame(CWinApp& app, CSingleDocTemplate::FrameFactory frame);
