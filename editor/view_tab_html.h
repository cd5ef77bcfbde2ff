#pragma once

// The Editor's page view: four tabs (Design, HTML, Preview, Start Page) over
// the page being edited. It owns the page's file path and the page text while
// it travels between the tabs, decides what happens to the page's changes
// when another page is opened or the project is saved or closed, and is the
// page side of the project document and of the course structure view.

#include "controls/tabs/tab_view.h"
#include "editor/course_page_host.h"
#include "editor/design/page_file_access.h"
#include "editor/design/page_save_rules.h"
#include "editor/design/tab_transfer.h"
#include "editor/html_edit.h"

#include <QString>

#include <functional>

class CTheDoc;
class CViewDesign;
class CViewPreview;
class CViewSource;
class CViewStartPage;

class CViewTabHtml : public CTabView, public ICoursePageHost, public IHtmlEdit, private IPageSaveSteps
{
    Q_OBJECT
public:
    explicit CViewTabHtml(QWidget* parent = nullptr);
    ~CViewTabHtml() override;

    CViewDesign* GetDesignView() const { return m_design; }
    CViewSource* GetSourceView() const { return m_source; }
    CViewPreview* GetPreviewView() const { return m_preview; }
    CViewStartPage* GetStartPageView() const { return m_startPage; }
    const QString& GetPagePath() const { return m_pagePath; }

    // The page the Start Page tab shows; before Create.
    void SetStartPagePath(const QString& path) { m_startPagePath = path; }
    // The project document (folders, the save option's backup, the current
    // page); null: none.
    void SetProjectDocument(CTheDoc* document) { m_doc = document; }
    // Where the write protection of a page file is read and removed.
    void SetFileAccess(IPageFileAccess* access) { m_fileAccess = access ? access : &m_ownFileAccess; }
    // Told of every activated tab after the page moved (the frame's menus).
    void SetTabActivatedHandler(std::function<void(int)> handler) { m_tabActivated = std::move(handler); }

    // IHtmlEdit
    bool SaveModified(bool ask) override;
    void OpenPage(const QString& path, const QString& url) override;
    void SetPageTitle(const QString& title) override;

    // Writes the page to its file (asking for one when it has none).
    bool SavePage() override;
    // After a project was opened: Design, HTML and Preview, Design in front.
    void ShowEditTabs();
    // After the project was closed: the start page alone.
    void ShowStartPage();
    // The page's file changed on disk: Design and Preview show it again.
    void ReloadPageFromFile();
    // Calls from outside the page are refused while the design page is held
    // (an editing scope or a wait).
    bool IsPageHeld() const;
    int GetActiveTabId() const;

    // ICoursePageHost
    bool IsPageModified() const override;
    void DropPageChanges() override;
    void ClearPage() override;

    // The strip's events (the view is its own sink).
    bool OnTabChanging(int value) override;
    void OnTabActivated(int tabId) override;
    using CTabView::OnTabActivated;

protected:
    bool OnCreateTabs() override;

private:
    // IPageSaveSteps
    bool PageHasChanges() override { return IsPageModified(); }
    int32_t SaveOptionForPage() override;
    SaveAnswer AskSave() override;
    void DropChanges() override { DropPageChanges(); }

    void transferPage(PageTab left, PageTab entered);
    // Takes the texts the page views were given off their addresses.
    void dropOverrides();
    QString pageUrl() const;
    bool askForPagePath();

    CViewDesign* m_design = nullptr;
    CViewSource* m_source = nullptr;
    CViewPreview* m_preview = nullptr;
    CViewStartPage* m_startPage = nullptr;
    CTheDoc* m_doc = nullptr;
    QString m_startPagePath;
    QString m_pagePath;
    QString m_pageText;
    bool m_savedDesignModified = false;
    ActiveTabTracker m_tabs;
    IPageFileAccess m_ownFileAccess;
    IPageFileAccess* m_fileAccess = &m_ownFileAccess;
    std::function<void(int)> m_tabActivated;
};
