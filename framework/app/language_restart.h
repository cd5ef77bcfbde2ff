#pragma once

// A main window that can start the program again in the language just
// chosen. The Choose Language command calls it on the main window when the
// window offers it; otherwise the user is told that the new language applies
// at the next start.
class ILanguageRestart
{
public:
    virtual ~ILanguageRestart() = default;
    virtual void RestartWithLanguage() = 0;
};
