/*
 * Shows the start page file in an HTML view and gives its script two external methods. The
 * recent-project list comes from a set source or else the application. Commands go to a set sink
 * or else the main window, and they are posted so they run after the script call has returned.
 */
#include "editor/view_start_page.h"

#include "editor/design/page_script_methods.h"
#include "editor/the_app.h"
#include "platform/classlib/frame_wnd.h"

#include <QFileInfo>
#include <QPointer>

CViewStartPage::CViewStartPage(QWidget* parent)
    : CHtmlView(parent)
{
    setObjectName(QStringLiteral("ViewStartPage"));
    SetExternalMethods(StartPageMethods({
        [this] { return recentProjects(); },
        [this](CommandId id) {
            // After the call: the command may open a project that replaces this page.
            PostToView([view = QPointer<CViewStartPage>(this), id] {
                // The page may be gone by the time the posted task runs; the QPointer is then null
                // and the command is dropped.
                if (view)
                    view->runCommand(id);
            });
        },
    }));
}

void CViewStartPage::Reload()
{
    // An empty path, or one that is not an existing file, shows about:blank.
    Navigate(!m_path.isEmpty() && QFileInfo(m_path).isFile() ? m_path : QStringLiteral("about:blank"));
}

QStringList CViewStartPage::recentProjects() const
{
    if (m_recentProjects)
        return m_recentProjects();
    return GetTheApp() ? GetTheApp()->GetRecentProjects() : QStringList();
}

void CViewStartPage::runCommand(CommandId id) const
{
    if (m_commandSink) {
        m_commandSink(id);
        return;
    }
    if (CTheApp* app = GetTheApp()) {
        if (CFrameWnd* frame = app->GetMainWnd())
            frame->ExecuteCommand(id);
    }
}
