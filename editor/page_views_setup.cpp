#include "editor/page_views_setup.h"

#include "controls/tree/tree_item_url.h"
#include "editor/editor_ids.h"
#include "editor/html_undo_button.h"
#include "editor/main_frame.h"
#include "editor/the_doc.h"
#include "editor/view_design.h"
#include "editor/view_preview.h"
#include "editor/view_source.h"
#include "editor/view_tab_html.h"
#include "editor/view_tree_content.h"

#include <QDir>
#include <QPointer>

#include <memory>

CViewTabHtml* CreatePageViews(CMainFrame* frame, CTheDoc* document, const QString& startPagePath)
{
    auto* pages = new CViewTabHtml(frame);
    pages->SetStartPagePath(startPagePath);
    pages->SetProjectDocument(document);
    pages->Create();
    if (document)
        document->SetPageHost(pages);
    // The preview's question pages belong to the open project.
    pages->GetPreviewView()->SetCourse({
        [document] { return document ? document->GetProjectFolder() : QString(); },
        [document] { return document ? document->GetDatabasePath() : QString(); },
    });

    QPointer<CViewTabHtml> guard(pages);
    const auto design = [guard]() -> CViewDesign* {
        return guard && guard->GetActiveTabId() == 1 ? guard->GetDesignView() : nullptr;
    };
    const auto source = [guard]() -> CViewSource* {
        return guard && guard->GetActiveTabId() == 2 ? guard->GetSourceView() : nullptr;
    };
    CHtmlUndoButton::Attach(frame->GetToolBar(), ID_EDIT_UNDO_DESIGN, design, source);
    CHtmlUndoButton::Attach(frame->GetToolBar(), ID_EDIT_REDO_DESIGN, design, source);
    pages->SetTabActivatedHandler([frame](int tabId) { frame->OnTabActivated(tabId); });
    frame->SetDesignPageActivation([guard, frame] {
        if (!guard)
            return;
        guard->ShowEditTabs();
        // The course view selected its first item while the project opened:
        // that page is the one shown.
        if (CViewTreeContent* course = frame->GetCourseView())
            course->NotifySelectionChanged();
    });
    frame->SetProjectClosedHandler([guard] {
        if (guard)
            guard->ShowStartPage();
    });
    pages->GetDesignView()->SetProgressSink([frame](int position, int total) { frame->SetProgress(position, total); });

    // A page item chosen in the course view becomes the page, once the
    // changes of the page before are saved or dropped.
    if (CViewTreeContent* course = frame->GetCourseView()) {
        course->SetPageEditor(pages);
        auto shownHref = std::make_shared<QString>();
        QObject::connect(course, &CContentView::itemSelected, pages, [guard, document, course, shownHref](CTreeItemURL* item) {
            if (!guard || !item || !document || item->GetHref().isEmpty())
                return;
            const QString href = item->GetHref();
            const QString path = QDir::cleanPath(QDir::isAbsolutePath(href) ? href : document->GetProjectFolder() + href);
            if (path == guard->GetPagePath())
                return;
            if (!guard->SaveModified(true)) {
                // Cancel (or a page held by a command): the item of the page shown stays selected.
                if (QTreeWidgetItem* shown = course->FindItemByObject(shownHref.get()))
                    course->SelectItemInternally(shown);
                return;
            }
            *shownHref = href;
            guard->OpenPage(path, path);
        });
    }
    return pages;
}
