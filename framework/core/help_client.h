#pragma once

// The help client: a help request goes to the desktop's handler for a
// compiled help file (".chm") and otherwise to the suite's help program
// Guidescope, started as a process of its own with the caller's process id,
// the interface language, an optional context id and the package or topic.
// A program that started Guidescope tells it "/exit" when it ends.
//
// Help paths: "<file>.chm" (possibly with its own suffixes), "<package>",
// "<package>::<topic>", each possibly followed by ">" and a window name, of
// which Guidescope is given only the part before ">".

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

// The help commands a request carries.
inline constexpr uint32_t HH_DISPLAY_TOPIC = 0x0000;
inline constexpr uint32_t HH_HELP_CONTEXT = 0x000F;

class CHelpClient
{
public:
    // The process-wide client.
    static CHelpClient& Instance();

    // Opens a compiled help file with the desktop's handler; false when
    // there is none. Without an opener, such files are not shown.
    using DocumentOpener = std::function<bool(const QString& path)>;
    void SetDocumentOpener(DocumentOpener opener) { m_opener = std::move(opener); }

    // False for an empty path. A path whose lower-case form holds ".chm"
    // goes, in its own case and cut before its "::" and ">" suffixes, to
    // the document opener; any other to Guidescope with the data as context.
    bool ShowHelp(const QString& helpPath, uint32_t data, uint32_t command);

    // Starts Guidescope (HKLM "Software\Orbelin\Common\Guidescope", value
    // "Program", read once) with GuidescopeArguments; false when no program
    // is recorded or the start fails. Records whether it started.
    bool StartGuidescope(const QString& helpPath, uint32_t contextId);

    // At the program's end: "/exit" to Guidescope when the last start succeeded.
    void SendExit();

    bool IsStarted() const { return m_started; }
    // Forgets the program path and the started flag (a new process's state).
    void Reset();

    static QString RegistryKey();

private:
    DocumentOpener m_opener;
    QString m_program;
    bool m_started = false;
};

// Guidescope's arguments for a help path: "/pid" <pid> "/lang" <language>,
// "/ctx" <context> unless the context is 0, then either "/item" <topic>
// <package> for "<package>::<topic>" or the path itself. The path is cut at
// its first ">"; the topic is upper-cased, without a leading "/" and with
// every ".HTML" and ".HTM" removed. The package keeps its case.
QStringList GuidescopeArguments(const QString& helpPath, qint64 processId, uint16_t language, uint32_t contextId);

// The help file of a program: in the folder (empty: the program folder)
// through the language resource manager's FindLanguageFile, the first of
// <title>.kvhlp in the language, <title>.chm in the language, <title>.chm in
// English (1033), <title>.kvhlp in English; empty when none exists.
QString FindHelpFilePath(const QString& folder, const QString& title, uint16_t language);
