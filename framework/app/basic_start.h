#pragma once

// The start a program runs while it does not use the shared start-up of
// CWinAppEx (Guidescope, until its own switch table comes first): the
// registry key (string 1008, "PX" when it is empty), the user-interface
// language (switch "lang", else the profile value "LangID" of section
// "Settings"), the program's title (string 57344), and the recent-file list
// with "MaxRecentFiles" (default 8) entries. It never asks for a language.

#include <QStringList>

#include <cstdint>

class CWinApp;

// The language the arguments or the profile ask for; 0 when neither does.
uint16_t ChooseStartLanguage(const CWinApp& app, const QStringList& arguments);

bool RunBasicStart(CWinApp& app, const QStringList& arguments);
