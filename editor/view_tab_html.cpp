/*
 * Runs the page editor's tab strip: Design, HTML source and Preview views over one page file, plus
 * a start page tab that is shown alone while no project is open. The view is its strip's event
 * sink. On each activation it asks the tracker which tab was left and replays the steps
 * PlanTabTransfer gives, carrying the page text in m_pageText from view to view. Opening,
 * reloading and saving go through the Design view, and the PageRoots text overrides of the Design
 * and Preview viewers are dropped before each new load. Most entry points return early while the
 * Design view is held.
 */
#include "editor/view_tab_html.h"

#include "editor/course/save_option.h"
#include "editor/editor_ids.h"
#include "editor/page_file_ids.h"
#include "editor/the_doc.h"
#include "editor/view_design.h"
#include "editor/view_preview.h"
#include "editor/view_source.h"
#include "editor/view_start_page.h"
#include "framework/core/text_file.h"
#include "platform/classlib/message_box.h"
#include "platform/webview/page_roots.h"
#include "framework/widgets/fec_file_dialog.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

CViewTabHtml::CViewTabHtml(QWidget* parent)
    : CTabView(parent)
{
    setObjectName(QStringLiteral("ViewTabHtml"));
    // The view takes the strip's changing and activated events itself; the destructor unhooks it
    // so the strip keeps no pointer to a destroyed view.
    GetTabControl().SetTabEventSink(this);
}

CViewTabHtml::~CViewTabHtml()
{
    GetTabControl().SetTabEventSink(nullptr);
}

bool CViewTabHtml::OnCreateTabs()
{
    m_design = new CViewDesign(this);
    AddViewById(m_design, IDS_TAB_DESIGN, 0);
    m_source = new CViewSource(this);
    AddViewById(m_source, IDS_TAB_HTML, 1);
    m_preview = new CViewPreview(this);
    AddViewById(m_preview, IDS_TAB_PREVIEW, 2);
    m_startPage = new CViewStartPage(this);
    m_startPage->SetStartPage(m_startPagePath);
    AddViewById(m_startPage, IDS_TAB_START_PAGE, 2);
    CTabControl& tabs = GetTabControl();
    // Tab 3 is the start page: it is shown and tabs 0 to 2 are hidden, the same layout
    // ShowStartPage restores later.
    tabs.ShowTab(3, true, false, false);
    for (int i = 0; i < 3; ++i)
        tabs.ShowTab(i, false, false, false);
    m_startPage->Reload();
    ActivateTabById(int(PageTab::StartPage), true);
    return m_design && m_source && m_preview && m_startPage;
}

int CViewTabHtml::GetActiveTabId() const
{
    const int index = GetTabControl().GetActiveTab();
    // Gives -1 when no tab is active; otherwise it gives the active tab's id, not its index.
    return index < 0 ? -1 : GetTabControl().GetTabId(index);
}

bool CViewTabHtml::IsPageHeld() const
{
    return m_design && m_design->IsHeld();
}

// --- Tabs ---

bool CViewTabHtml::OnTabChanging(int)
{
    // The tab really left is noted at every activation, whatever made it.
    return !IsPageHeld();
}

void CViewTabHtml::OnTabActivated(int tabId)
{
    // The tracker records the new tab and gives back the one that was left; None means there is
    // nothing to carry over, so the page views are left alone.
    const PageTab left = m_tabs.Activated(tabId);
    if (left != PageTab::None)
        transferPage(left, m_tabs.Active());
    CTabView::OnTabActivated(tabId);
    if (m_tabActivated)
        m_tabActivated(tabId);
}

void CViewTabHtml::transferPage(PageTab left, PageTab entered)
{
    // The plan depends on both tabs and on whether the source text was edited. Each step reads or
    // writes m_pageText, so the order of steps decides which view's text ends up in the others.
    for (const TabTransferStep step : PlanTabTransfer(left, entered, m_source->IsModified())) {
        switch (step) {
        case TabTransferStep::NoteDesignModified:
            m_savedDesignModified = m_design->IsModified();
            break;
        case TabTransferStep::TakeDesignHtml:
            m_pageText = m_design->WaitAndGetHtml();
            break;
        case TabTransferStep::TakeSourceText:
            m_pageText = m_source->GetHtml();
            break;
        case TabTransferStep::FillSource:
            m_source->ClearText();
            m_source->SetHtml(m_pageText);
            m_source->setFocus();
            break;
        case TabTransferStep::LoadPreview:
            m_preview->LoadPageText(m_pageText, m_pagePath);
            break;
        case TabTransferStep::LoadDesignDirty:
            m_design->LeaveDesignMode();
            m_design->LoadPageText(m_pageText, m_pagePath);
            // Text brought over from another view counts as a change, so the Design view is marked
            // dirty after loading it.
            m_design->SetDirty(true);
            break;
        case TabTransferStep::RestoreDesignModified:
            m_design->SetDirty(m_savedDesignModified);
            break;
        }
    }
}

void CViewTabHtml::ShowEditTabs()
{
    CTabControl& tabs = GetTabControl();
    // Design, HTML and Preview are shown and the start page is hidden; the Design view starts in
    // design mode with no pending changes.
    tabs.ShowTab(0, true, true, true);
    tabs.ShowTab(3, false, false, false);
    tabs.ShowTab(1, true, false, false);
    tabs.ShowTab(2, true, false, false);
    ActivateTabById(int(PageTab::Design), true);
    m_design->EnterDesignMode();
    m_design->SetDirty(false);
    // The project's folder serves its pages and everything they refer to
    // among the course's folders; a project without a file has none yet.
    if (m_doc && !m_doc->GetProjectFolder().isEmpty())
        PageRoots::instance().addFolder(m_doc->GetProjectFolder());
}

void CViewTabHtml::ShowStartPage()
{
    // The closed page's text overrides are dropped, and the start page is reloaded so its
    // recent-project list is current.
    dropOverrides();
    CTabControl& tabs = GetTabControl();
    tabs.ShowTab(3, true, false, false);
    for (int i = 0; i < 3; ++i)
        tabs.ShowTab(i, false, false, false);
    m_startPage->Reload();
    ActivateTabById(int(PageTab::StartPage), true);
}

// --- The page ---

QString CViewTabHtml::pageUrl() const
{
    return m_pagePath.isEmpty() ? QString() : m_pagePath;
}

void CViewTabHtml::dropOverrides()
{
    PageRoots::instance().clearViewText(m_design->viewer());
    PageRoots::instance().clearViewText(m_preview->viewer());
}

void CViewTabHtml::OpenPage(const QString& path, const QString& url)
{
    if (IsPageHeld())
        return;
    dropOverrides();
    m_pagePath = path;
    // The source view is emptied here and refilled below only when it is in front; m_pageText
    // holds the new text either way.
    if (m_tabs.Active() == PageTab::Html)
        m_source->ClearText();
    m_design->LeaveDesignMode();
    m_design->NavigateTo(url);
    m_design->SetDirty(false);
    m_savedDesignModified = false;
    // Waits for the Design view's load and keeps its HTML as the text that moves between the tabs.
    m_pageText = m_design->WaitAndGetHtml();
    m_preview->NavigateTo(url);
    if (m_tabs.Active() == PageTab::Html)
        m_source->SetHtml(m_pageText);
    if (m_doc)
        m_doc->SetCurrentPage(path);
}

void CViewTabHtml::ReloadPageFromFile()
{
    dropOverrides();
    m_design->NavigateTo(pageUrl());
    m_design->SetDirty(false);
    m_preview->NavigateTo(pageUrl());
}

void CViewTabHtml::SetPageTitle(const QString& title)
{
    if (m_tabs.Active() == PageTab::Design && !IsPageHeld())
        m_design->SetPageTitle(title);
}

bool CViewTabHtml::IsPageModified() const
{
    return (m_design && m_design->IsModified()) || (m_source && m_source->IsModified());
}

void CViewTabHtml::DropPageChanges()
{
    m_design->SetDirty(false);
    m_source->SetModified(false);
    m_savedDesignModified = false;
}

void CViewTabHtml::ClearPage()
{
    dropOverrides();
    m_design->ClearPage();
}

bool CViewTabHtml::askForPagePath()
{
    const QString projectFolder = m_doc ? m_doc->GetProjectFolder() : QString();
    FileNameRequest request;
    request.open = false;
    request.filter = QtFileFilter(LoadResourceString(IDS_HTML_FILE_FILTER));
    request.defaultSuffix = QStringLiteral("html");
    request.startFolder = m_doc ? m_doc->GetPageFolder() : QString();
    QString chosen;
    if (!MessageBoxPresenter::current().AskFileName(this, request, chosen) || chosen.isEmpty())
        return false;
    if (QFileInfo(chosen).suffix().isEmpty())
        chosen += QStringLiteral(".html");
    const QString relative = projectFolder.isEmpty() ? QString() : QDir(projectFolder).relativeFilePath(chosen);
    if (relative.isEmpty() || relative.startsWith(QStringLiteral("../")) || QDir::isAbsolutePath(relative)) {
        AfxMessageBox(IDS_NOT_RELATIVE_TO_MANIFEST, MB_OK | MB_ICONEXCLAMATION);
        m_pagePath = chosen;
    } else {
        m_pagePath = QDir::cleanPath(projectFolder + relative);
    }
    return true;
}

bool CViewTabHtml::SavePage()
{
    if (IsPageHeld())
        return false;
    if (m_pagePath.isEmpty() && !askForPagePath())
        return false;
    // Write protection is read and removed through m_fileAccess, and only after the person agrees.
    // Declining stops the save. A removal that failed also forgets the path, so the next save asks
    // for a file again.
    switch (ClearWriteProtection(m_pagePath, *m_fileAccess, [this] {
        return AfxMessageBox(IDS_WRITE_PROTECTED, MB_YESNO | MB_ICONQUESTION, {m_pagePath}) == IDYES;
    })) {
    case WriteProtection::Writable:
    case WriteProtection::Removed:
        break;
    case WriteProtection::Declined:
        return false;
    case WriteProtection::Failed:
        AfxMessageBox(IDS_WRITE_PROTECTION_KEPT, MB_OK | MB_ICONEXCLAMATION);
        m_pagePath.clear();
        return false;
    }
    const PageTab active = m_tabs.Active();
    // From Design or Preview, the Design view writes its own document. From the HTML tab, the
    // source text is written with a byte order mark in the Design view's code page, and then
    // Design and Preview reload the file.
    if (active == PageTab::Design || active == PageTab::Preview) {
        if (!m_design->SaveToFile(m_pagePath))
            return false;
        m_design->SetDirty(false);
    } else {
        CTextFile file;
        CFileException error;
        const bool written = file.Open(m_pagePath, FileMode::modeCreate | FileMode::modeWrite, &error)
                             && file.WriteWithBom(m_source->GetHtml(), m_design->GetCodePage())
                             && file.Close(&error);
        if (!written) {
            AfxMessageBox(error.GetErrorMessage(), MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
        m_design->SetDirty(false);
        ReloadPageFromFile();
    }
    // After either kind of write, both views count as unchanged and no saved dirty flag is left to
    // restore.
    dropOverrides();
    m_design->SetDirty(false);
    m_source->SetModified(false);
    m_savedDesignModified = false;
    return true;
}

int32_t CViewTabHtml::SaveOptionForPage()
{
    return m_doc ? m_doc->BackupPage(m_pagePath) : SaveOptionEnquire;
}

SaveAnswer CViewTabHtml::AskSave()
{
    const QString title = m_pagePath.isEmpty() ? LoadResourceString(IDS_CHANGED_PAGE) : QFileInfo(m_pagePath).fileName();
    // The title in the question is cut to 260 characters; an unnamed page uses a fixed caption.
    switch (AfxMessageBox(IDS_SAVE_CHANGES_TO, MB_YESNOCANCEL | MB_ICONQUESTION, {title.left(260)})) {
    case IDYES:
        return SaveAnswer::Yes;
    case IDNO:
        return SaveAnswer::No;
    default:
        return SaveAnswer::Cancel;
    }
}

bool CViewTabHtml::SaveModified(bool ask)
{
    // Before the tabs exist there is no page to save, so the caller may go on.
    if (!m_design)
        return true;
    if (IsPageHeld())
        return false;
    // The shared save rules are told whether the page is unnamed and work through this class's
    // IPageSaveSteps methods.
    return RunSaveModified(*this, ask, m_pagePath.isEmpty());
}
