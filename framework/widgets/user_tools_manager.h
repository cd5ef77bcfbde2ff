#pragma once

// The user tools of the Tools menu: at most one manager per process, made
// by the shared start-up with the placeholder command 12001 and the tool
// commands 12002 to 12050. It holds the tools in menu order, loads them
// from the profile when it is made (the user's list, else the machine's),
// runs them, and gives each its menu icon.

#include "framework/core/user_tool.h"
#include "platform/classlib/command_ids.h"

#include <QIcon>
#include <QString>

class QWidget;

inline constexpr CommandId ID_TOOLS_CUSTOMIZE = 12000;
inline constexpr CommandId ID_TOOLS_PLACEHOLDER = 12001;
inline constexpr CommandId ID_TOOLS_FIRST = 12002;
inline constexpr CommandId ID_TOOLS_LAST = 12050;

inline constexpr uint32_t IDS_TOOLS_FILTER = 16023;    // the Browse filter for commands
inline constexpr uint32_t IDS_TOOLS_TOO_MANY = 16024;  // "You may define up to %d tools."
inline constexpr uint32_t IDS_SELECT_FILE_NAME = 1039; // "Select file name"

class CUserToolsManager
{
public:
    // profileKey: the program's profile key ("Software\Orbelin\Editor").
    CUserToolsManager(CommandId placeholder, CommandId first, CommandId last, const QString& profileKey);
    ~CUserToolsManager();
    CUserToolsManager(const CUserToolsManager&) = delete;
    CUserToolsManager& operator=(const CUserToolsManager&) = delete;

    // The process's manager, or null.
    static CUserToolsManager* Get();

    const UserToolList& GetUserTools() const { return m_tools; }
    void SetUserTools(UserToolList tools) { m_tools = std::move(tools); }
    CUserTool* FindTool(CommandId id) const;
    bool IsUserToolCmd(CommandId id) const { return id >= m_first && id <= m_last; }
    CommandId GetPlaceholder() const { return m_placeholder; }
    CommandId GetFirstCommand() const { return m_first; }
    CommandId GetLastCommand() const { return m_last; }
    int GetMaxTools() const { return int(m_last - m_first) + 1; }
    const QString& GetProfileKey() const { return m_profileKey; }

    // A new tool with the lowest command id that no tool of the list uses;
    // null when all are taken.
    std::shared_ptr<CUserTool> CreateNewTool(const UserToolList& list) const;

    // Replaces the tools with the stored list.
    void LoadState();
    // Stores the tools for the user.
    bool SaveState() const;

    // Runs the tool bound to the id; false outside the tools' range, for an
    // unbound id, and when the tool did not run.
    bool InvokeTool(CommandId id, const QString& documentPath, QWidget* parent = nullptr) const;

private:
    CommandId m_placeholder;
    CommandId m_first;
    CommandId m_last;
    QString m_profileKey;
    UserToolList m_tools;
};

// Runs a tool: a tool without command does nothing. The arguments are
// expanded for the document; with the prompt flag set, they are shown
// joined by the Windows quoting rules for editing (dialog 3054) and the
// edited text is split again, and Cancel ends here. The command then opens
// in its initial folder (ShellExecuteOpen); a failure shows the reason's
// text, a blank line and the expanded command. True when it opened.
bool RunUserTool(const CUserTool& tool, const QString& documentPath, QWidget* parent = nullptr);

// The string id that tells the user why a command did not open.
uint32_t ShellErrorStringId(int code);

// The file the tool's icon comes from: its command, expanded, when it
// names a folder; else the program found on the search path; empty when
// neither exists.
QString ToolIconPath(const CUserTool& tool, const QString& documentPath);
// The icon of that file, or the default tool icon.
QIcon ToolIcon(const CUserTool& tool, const QString& documentPath);

// The profile key of the running application: "Software\<key>\<name>";
// empty while it has no registry key.
QString AppProfileKey();
// The path of the main frame's active document; empty when none is open.
QString ActiveDocumentPath();
