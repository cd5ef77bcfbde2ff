/*
 * Passes each style-editor request on to the design view, the project document or the page-root
 * registry. Paths start from the view's current address, which the page roots map to a local file.
 * The project folder falls back to the page's folder. Sheet overrides are registered with the page
 * roots for this view's viewer, so only this view is served the new bytes.
 */
#include "editor/design_css_host.h"

#include "editor/course/project_backup.h"
#include "editor/course/save_option.h"
#include "editor/the_doc.h"
#include "editor/view_design.h"
#include "platform/webview/page_roots.h"
#include "platform/webview/web_host_page.h"

#include <QFileInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>

CDesignCssHost::CDesignCssHost(CViewDesign& view, CTheDoc* doc)
    : m_view(view)
    , m_doc(doc)
{
}

IEditingScope& CDesignCssHost::Scope()
{
    return m_view.Scope();
}

void CDesignCssHost::SetDirty(bool dirty)
{
    m_view.SetDirty(dirty);
}

QString CDesignCssHost::PagePath() const
{
    return PageRoots::instance().localPathOf(PageUrl());
}

QUrl CDesignCssHost::PageUrl() const
{
    return m_view.currentUrl();
}

QString CDesignCssHost::ProjectFolder() const
{
    const QString project = m_doc ? m_doc->GetProjectFolder() : QString();
    // Both a null document and a document with an empty project folder fall back to the page
    // folder, which is itself empty when the page has no local path.
    return project.isEmpty() ? PageFolder() : project;
}

QString CDesignCssHost::PageFolder() const
{
    const QString page = PagePath();
    // The trailing slash lets a caller append a file name directly; e.g. page "/c/p.htm" gives
    // "/c/".
    return page.isEmpty() ? QString() : QFileInfo(page).absolutePath() + QLatin1Char('/');
}

int32_t CDesignCssHost::SaveOption() const
{
    return GetSaveOption();
}

void CDesignCssHost::BackupFile(const QString& path)
{
    // With no project folder, no backup is taken.
    if (m_doc && !m_doc->GetProjectFolder().isEmpty())
        CProjectBackup(m_doc->GetProjectFolder()).BackupFile(path);
}

bool CDesignCssHost::SetSheetOverride(const QUrl& url, const QByteArray& bytes)
{
    return PageRoots::instance().setOverride(m_view.viewer(), url, bytes, "text/css;charset=utf-8");
}

void CDesignCssHost::RemoveSheetOverride(const QUrl& url)
{
    PageRoots::instance().removeOverride(url);
}

void CDesignCssHost::ReloadLink(const QUrl& url)
{
    m_view.ReloadStyleLinks(url);
}

void CDesignCssHost::DropCachedFiles()
{
    // The engine keeps a sheet it loaded from the page scheme and uses it
    // again for any page that links it, whatever the file holds now.
    m_view.page()->profile()->clearHttpCache();
}
