/*
 * Loads the open package's pages into the web engine and recovers when a page fails, without
 * showing the engine's error page. NavigateTopic turns a package path into an address served
 * through PageRoots. OnBeforeNavigate2 cancels main-frame loads of package paths that do not
 * resolve and posts RetryAtTopicPage; OnNavigateError does the same for engine errors. The
 * m_retried flag is shared by these handlers: NavigateTopic and user-started navigations clear it,
 * and RetryAtTopicPage sets it after its one attempt. The back and forward buttons follow the
 * history state that OnHistoryChange stores, and printing picks a template through PrintTemplate.
 */
#include "guidescope/help_view.h"

#include "framework/core/lang_resource_manager.h"
#include "guidescope/core/help_rows.h"
#include "guidescope/content_bar.h"
#include "guidescope/core/help_tree_item.h"
#include "guidescope/main_frame.h"
#include "guidescope/help_package_instance.h"
#include "platform/classlib/win_app.h"
#include "platform/webview/page_roots.h"
#include "platform/winapi/lang_id.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcHelpView, "tessaly.guidescope.view", QtWarningMsg)

namespace {

// Process-wide flag, so only the first view to get OnInitialUpdate loads the start page; any later
// view stays empty until a topic is navigated.
bool gFirstView = true;

// Two local paths name the same page: slashes and case aside.
bool samePage(QString a, QString b)
{
    // Only separators and case are evened out, so "C:\Pkg\a.html" and "c:/pkg/A.html" compare
    // equal, while "a/../a.html" and "a.html" do not.
    a.replace(u'\\', u'/');
    b.replace(u'\\', u'/');
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

CHelpView::CHelpView(QWidget* parent)
    : CHtmlView(parent)
{
    // The handler reads the interface language at each call, so a script that asks again after the
    // language changes gets the new abbreviation.
    ExternalMethod langId;
    langId.name = QStringLiteral("GetLangId");
    langId.result = ExternalResult::Text;
    langId.handler = [](ExternalCall&) -> QVariant {
        return WinApi::languageInfo(GetLangResourceManager().GetLanguage()).abbreviation;
    };
    SetExternalMethods({langId});

    // Enabling reads m_backEnabled and m_forwardEnabled, which only OnHistoryChange updates from
    // the engine.
    OnCommand(ID_HELP_BACK, [this] { GoBack(); });
    OnCommand(ID_HELP_FORWARD, [this] { GoForward(); });
    OnUpdateCommand(ID_HELP_BACK, [this](CCmdUI& ui) { ui.Enable(m_backEnabled); });
    OnUpdateCommand(ID_HELP_FORWARD, [this](CCmdUI& ui) { ui.Enable(m_forwardEnabled); });
}

QString CHelpView::StartPage()
{
    return QStringLiteral("res:23/intro.html");
}

void CHelpView::OnInitialUpdate()
{
    CHtmlView::OnInitialUpdate();
    if (gFirstView) {
        gFirstView = false;
        Navigate(StartPage());
    }
}

void CHelpView::NavigateTopic(const QString& path)
{
    // Each topic request gets its own retry, even when the previous one already used its retry.
    m_retried = false;
    if (path.isEmpty()) {
        Navigate(StartPage());
        return;
    }
    m_current = path;
    // Only pages inside the package folder are served; a path that leaves
    // it (a topic name with "..") is not shown.
    const qsizetype mark = path.indexOf(u'?');
    // Only the file part is cleaned and mapped: "C:/pkg/a.html?x=1" maps "C:/pkg/a.html", and the
    // query "x=1" is put back after mapping.
    const QString file = mark < 0 ? path : path.left(mark);
    QUrl url = PageRoots::instance().urlOfLocalFile(QDir::cleanPath(file), false);
    if (!url.isValid() || url.isEmpty()) {
        qCInfo(lcHelpView).noquote() << "not served:" << path;
        return;
    }
    if (mark >= 0)
        url.setQuery(path.mid(mark + 1));
    Navigate(url.toString());
}

void CHelpView::OnBeforeNavigate2(const QString& url, bool mainFrame, bool programInitiated, bool& cancel)
{
    if (!mainFrame)
        return;
    // A navigation the user started, such as a link click, gets a fresh retry; program-started
    // ones, including the retry's own, keep the current state of the flag.
    if (!programInitiated)
        m_retried = false;
    // A page of the package that is not there never reaches the engine,
    // which would show its error page in place of the page shown now.
    if (url.startsWith(u'/')) {
        const QUrl address = PageRoots::instance().urlOfLocalFile(url, false);
        if (address.isEmpty() || !PageRoots::instance().resolve(address).ok) {
            cancel = true;
            // The retry runs after this handler returns, so the new navigation is not started from
            // inside the one being cancelled.
            PostToView([this, url] { RetryAtTopicPage(url); });
        }
    }
}

void CHelpView::OnDocumentComplete(const QString& url)
{
    // The engine's address of the finished page replaces whatever NavigateTopic recorded; this is
    // what Show topic in contents matches against.
    m_current = url;
    setFocus();
    // What the window shows, for whoever follows the log: the page, the
    // frame's state, the selected contents row and the page's text.
    if (!lcHelpView().isInfoEnabled())
        return;
    RequestSnapshot(World::Main, [this, url](HtmlDocument page) {
        // No page or no body gives empty text; only the first 200 characters reach the log.
        const QString text = page && page.body() ? page.body().innerText().simplified() : QString();
        QString row;
        if (const CMainFrame* frame = qobject_cast<const CMainFrame*>(window())) {
            CTouchTreeControl* contents = frame->GetContentBar()->GetContents();
            if (const CTouchTreeItem* item = contents->GetItem(contents->GetSelection()))
                row = item->m_text;
            qCInfo(lcHelpView).noquote().nospace()
                << "shown " << url << " | row " << row << " | frame " << (frame->isVisible() ? "visible" : "hidden")
                << (frame->isActiveWindow() ? " active" : " inactive") << " | text " << text.left(200);
        }
    });
}

void CHelpView::OnNavigateError(const QString& url, int status, bool& cancel)
{
    // Every error is cancelled so the shown page stays; only local paths (those starting with "/")
    // get a retry, other addresses are just logged.
    cancel = true;
    qCInfo(lcHelpView).noquote() << "could not show" << url << status;
    if (url.startsWith(u'/'))
        RetryAtTopicPage(url);
}

void CHelpView::RetryAtTopicPage(const QString& failedPath)
{
    if (m_retried)
        return;
    // The file name without its last extension is the topic name: "/pkg/en/setup.html" gives
    // "setup", and "a.b.html" gives "a.b".
    const QString topic = QFileInfo(failedPath).completeBaseName();
    const QString path = TheHelpPackage().GetTopicPath(topic);
    // Gives up when the topic is unknown or its own page is the one that just failed, which would
    // only fail again.
    if (path.isEmpty() || samePage(path, failedPath))
        return;
    NavigateTopic(path);
    // Set after NavigateTopic, because NavigateTopic clears the flag; in the other order every
    // failure could retry again without end.
    m_retried = true;
}

void CHelpView::OnHistoryChange(bool canGoBack, bool canGoForward)
{
    m_backEnabled = canGoBack;
    m_forwardEnabled = canGoForward;
}

QString CHelpView::PrintTemplate() const
{
    if (QApplication::keyboardModifiers() & Qt::ControlModifier)
        return QString();
    QString path;
    if (const CWinApp* app = AfxGetApp())
        path = app->GetProfileString(QStringLiteral("Settings"), QStringLiteral("PrintTemplate"));
    if (path.isEmpty())
        path = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("PrintTemplate.html"));
    // A configured or default path that is not an existing file gives no template rather than a
    // broken one.
    return QFileInfo(path).isFile() ? path : QString();
}

void CHelpView::PrintTopic(bool preview)
{
    PrintPage(preview, PrintTemplate());
}

void CHelpView::OnFilePrint()
{
    PrintTopic(false);
}

void CHelpView::OnFilePrintPreview()
{
    PrintTopic(true);
}

void CHelpView::OnSelectionChanged(CTouchTreeModel* tree, CTouchTreeItem* item)
{
    (void)tree;
    // Rows of other item types carry no page path and are ignored.
    auto* row = dynamic_cast<CBaseTreeItem*>(item);
    if (!row)
        return;
    NavigateTopic(row->m_pagePath);
    setFocus();
}
