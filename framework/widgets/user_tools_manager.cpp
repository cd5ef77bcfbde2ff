/*
 * Keeps the user-defined tools of a menu, together with the range of command ids they may be bound
 * to, and runs them, stores them and finds their icons. The constructor registers the instance in
 * a file-level pointer that Get returns, and it loads the tools from the profile key. Running a
 * tool goes from InvokeTool through FindTool to RunUserTool. RunUserTool expands the arguments,
 * may let the user edit them, and then opens the command with ShellExecuteOpen.
 */
#include "framework/widgets/user_tools_manager.h"

#include "framework/core/command_macros.h"
#include "framework/core/shell_execute.h"
#include "framework/widgets/args_dlg.h"
#include "framework/widgets/hyper_link.h"
#include "platform/classlib/document.h"
#include "platform/classlib/frame_wnd.h"
#include "platform/classlib/message_box.h"
#include "platform/classlib/win_app.h"
#include "platform/winapi/command_line.h"

#include <QApplication>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStyle>

namespace {
// The most recently constructed manager, or null once it is destroyed.
CUserToolsManager* g_manager = nullptr;
}

CUserToolsManager::CUserToolsManager(CommandId placeholder, CommandId first, CommandId last,
                                     const QString& profileKey)
    : m_placeholder(placeholder)
    , m_first(first)
    , m_last(last)
    , m_profileKey(profileKey)
{
    g_manager = this;
    LoadState();
}

CUserToolsManager::~CUserToolsManager()
{
    // Clears the pointer only while it still names this instance, so destroying an older manager
    // leaves a newer one registered.
    if (g_manager == this)
        g_manager = nullptr;
}

CUserToolsManager* CUserToolsManager::Get()
{
    return g_manager;
}

CUserTool* CUserToolsManager::FindTool(CommandId id) const
{
    // Ids outside first..last are rejected before the scan. Inside the range, an id that no tool
    // holds still yields null.
    if (!IsUserToolCmd(id))
        return nullptr;
    for (const auto& tool : m_tools) {
        if (tool->m_uiCmdId == id)
            return tool.get();
    }
    return nullptr;
}

std::shared_ptr<CUserTool> CUserToolsManager::CreateNewTool(const UserToolList& list) const
{
    // Tries each id of the range in ascending order. For example, with first 12002 and a list that
    // uses 12002 and 12004, the new tool gets 12003.
    for (CommandId id = m_first; id <= m_last; ++id) {
        const bool used =
            std::any_of(list.begin(), list.end(), [id](const auto& tool) { return tool->m_uiCmdId == id; });
        if (!used) {
            auto tool = std::make_shared<CUserTool>();
            tool->m_uiCmdId = id;
            return tool;
        }
    }
    return nullptr;
}

void CUserToolsManager::LoadState()
{
    m_tools = UserToolStore::LoadState(m_profileKey);
}

bool CUserToolsManager::SaveState() const
{
    return UserToolStore::SaveState(m_profileKey, m_tools);
}

bool CUserToolsManager::InvokeTool(CommandId id, const QString& documentPath, QWidget* parent) const
{
    const CUserTool* tool = FindTool(id);
    return tool && RunUserTool(*tool, documentPath, parent);
}

uint32_t ShellErrorStringId(int code)
{
    // The shell's 0 is out of memory; the other codes read as a link's do.
    return code == 0 ? 61475 : CHyperLink::ErrorStringId(code);
}

bool RunUserTool(const CUserTool& tool, const QString& documentPath, QWidget* parent)
{
    if (tool.GetCommand().isEmpty())
        return false;
    CUserTool::Launch launch = tool.Expand(documentPath);
    // The dialog edits one string, so the argument list is joined for it and split again
    // afterwards. Cancel returns false without any message.
    if (tool.m_bPromptForArguments) {
        CArgsDialog dialog(WinApi::joinArguments(launch.arguments), parent);
        if (dialog.DoModal() != IDOK)
            return false;
        launch.arguments = WinApi::splitArguments(dialog.GetArguments());
    }
    const int code = ShellExecuteOpen(launch.command, launch.arguments, launch.initialFolder);
    // A return above 31 means the command opened. Values 0 to 31 are error codes that are turned
    // into a message.
    if (code > 31)
        return true;
    AfxMessageBox(LoadResourceString(ShellErrorStringId(code)) + QStringLiteral("\n\n") + launch.command, MB_OK);
    return false;
}

QString ToolIconPath(const CUserTool& tool, const QString& documentPath)
{
    QString command = tool.GetCommand();
    ExpandToolMacros(command, documentPath);
    if (command.isEmpty())
        return QString();
    // A command containing a slash is taken as a path and is used only if that file exists.
    // Otherwise it is looked up on the executable search path, which yields empty when nothing is
    // found.
    if (command.contains(u'/'))
        return QFileInfo::exists(command) ? command : QString();
    return QStandardPaths::findExecutable(command);
}

QIcon ToolIcon(const CUserTool& tool, const QString& documentPath)
{
    const QString path = ToolIconPath(tool, documentPath);
    if (!path.isEmpty()) {
        // The provider may give a null icon, so the style's generic file icon is the fallback here
        // too.
        QIcon icon = QFileIconProvider().icon(QFileInfo(path));
        if (!icon.isNull())
            return icon;
    }
    return QApplication::style()->standardIcon(QStyle::SP_FileIcon);
}

QString AppProfileKey()
{
    const CWinApp* app = AfxGetApp();
    if (!app || app->GetRegistryKey().isEmpty())
        return QString();
    // For example, registry key "Tools" and profile name "Editor" give "Software\Tools\Editor".
    return QStringLiteral("Software\\%1\\%2").arg(app->GetRegistryKey(), app->GetProfileName());
}

QString ActiveDocumentPath()
{
    const CWinApp* app = AfxGetApp();
    // Any link of the chain may be missing, and a null at any step ends in an empty path.
    const CFrameWnd* frame = app ? app->GetMainWnd() : nullptr;
    const CDocument* document = frame ? frame->GetActiveDocument() : nullptr;
    return document ? document->GetPathName() : QString();
}
