#pragma once

// The application class every program of the suite derives its CTheApp
// from. Its InitInstance is the shared start-up a program runs first:
//
//  1. the class layer's own start;
//  2. the registry key from string 1008 ("PX" when it is empty) unless one
//     is set already;
//  3./5. the interface language: the switch "lang" (its value read as
//     _wtoi reads it, so text that is no number gives 0), else the profile
//     value "LangID" (0: the language resource manager decides); without
//     "lang", the language dialog 3010 asks when "ChooseLanguage" (default 1)
//     is not 0 or Shift is held, and its answer is written back;
//  6. the language activated;
//  7. the help-file lookup;
//  8. the recent-file list with "MaxRecentFiles" (default 8) entries, none
//     for 0;
//  9. the floating-point error handling;
// 10. the number locale of what a person types and reads, from the profile
//     text "Language", else string 1007 ("german" gives German numbers even
//     under an English interface); the process's C locale is never changed;
// 13. the user-tools manager.
//
// Profile values live in section "Settings". It also handles the About
// command (57696), the Choose Language command (57705) and Help Topics
// (57667), and answers the help requests of every window (F1) through the
// help client.
//
// While it exists, texts the framework shows the person (a response file
// that cannot be read, a bad command line) go to message boxes, as every
// other start-up error does, never to a console a user who started the
// program from the desktop does not see. A reporter put in place before it
// (a test's recorder) is left as it is.

#include "platform/classlib/win_app.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

class CUserToolsManager;

class CWinAppEx : public CWinApp
{
    Q_OBJECT
public:
    explicit CWinAppEx(const QString& appName);

    ~CWinAppEx() override;

    bool InitInstance() override;
    // Tells the help program to end when this program started it.
    int ExitInstance() override;

    // The arguments the start parses, program first; the process's own
    // unless a caller sets others before InitInstance.
    void SetArguments(const QStringList& arguments) { m_arguments = arguments; }
    const QStringList& GetArguments() const { return m_arguments; }

    // Fills the help file path for the current language; a null title means
    // the program's own (FindHelpFilePath in the program folder). Without a
    // help file, help requests say that no help is installed.
    virtual void FindHelpFile(const QString& fileTitle = QString());
    const QString& GetHelpFilePath() const { return m_helpFilePath; }

    // Set once the user-tools manager exists.
    bool AreUserToolsEnabled() const { return m_userToolsEnabled; }
    // Makes the process's user-tools manager (the start-up does, with 12001
    // and 12002-12050); false, changing nothing, when one exists already.
    bool EnableUserTools(CommandId placeholder, CommandId first, CommandId last);

    // The program's own text in the About box; none by default.
    virtual QString GetAboutText() const;

    // Shows the About box.
    void OnAppAbout();
    // Lets the user choose another interface language (dialog 3011). A new
    // choice is stored ("LangID", and "ChooseLanguage" 1 so the next start
    // asks again), activated, and the main window restarts the program when
    // it can (ILanguageRestart); otherwise it applies at the next start.
    void OnChooseLanguage();
    // Help Topics: the help file at its start.
    void OnHelpFinder();
    // A help request of a window (F1) or of Help Topics: to the help client,
    // or, when the program found no help file, a message that none is
    // installed.
    void ShowHelp(QWidget* window, uint32_t data, uint32_t command);

protected:
    // Whether Shift is held at this moment.
    virtual bool IsShiftKeyDown() const;

    QString m_helpFilePath;

private:
    uint16_t ChooseLanguage();
    void SetNumberLocale();

    QStringList m_arguments;
    bool m_userToolsEnabled = false;
    bool m_showsUserMessages = false;
    std::unique_ptr<CUserToolsManager> m_userTools;
};
