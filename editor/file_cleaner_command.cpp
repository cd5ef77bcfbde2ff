#include "editor/file_cleaner_command.h"

#include "controls/widgets/wait_animation.h"
#include "editor/course_page_host.h"
#include "editor/editor_busy_dialogs.h"
#include "editor/htmltools/clean_course.h"
#include "editor/htmltools/html_clean_parser.h"
#include "editor/modify_tree_dlg.h"
#include "editor/the_app.h"
#include "editor/the_doc.h"
#include "model/course/templates.h"
#include "platform/classlib/frame_wnd.h"
#include "platform/classlib/message_box.h"
#include "platform/classlib/win_app.h"

namespace {

QWidget* cleanerMainWindow()
{
    CWinApp* app = AfxGetApp();
    return app ? app->GetMainWnd() : nullptr;
}

// The viewer page and its files beside the pages, for the converted
// PictView frames.
void cleanerCopyPictView(const QString& pageFolder)
{
    CTheApp* app = GetTheApp();
    if (!app || pageFolder.isEmpty())
        return;
    CTemplates& templates = app->GetTemplates();
    if (!templates.IsLoaded() && !templates.Load())
        return;
    QStringList copied;
    templates.CopyResource(QStringLiteral("PICTVIEW"), pageFolder, copied, false, false);
}

} // namespace

void RunFileCleaner(CTheDoc& doc)
{
    CModifyTreeDlg dialog(cleanerMainWindow());
    if (dialog.DoModal() != IDOK)
        return;
    // The cleaner reads and writes the page files: the open page's changes
    // go to its file first, or the command ends when the person cancels.
    if (!doc.SaveModified())
        return;
    CCleanerSettings& settings = dialog.m_settings;
    {
        const CWaitAnimation busy(IDD_BUSY_COPY, IDR_CLIP_COPY, cleanerMainWindow());
        if (settings.m_bConvertPictView)
            cleanerCopyPictView(doc.GetPageFolder());
        if (dialog.m_scope == CModifyTreeDlg::EntireCourse) {
            CleanCourse(doc.GetManifest(), settings);
        } else if (!doc.GetCurrentPage().isEmpty()) {
            settings.m_structureTitle = StructureTitleOfPage(doc.GetManifest(), doc.GetCurrentPage());
            CHtmlCleanParser parser;
            parser.CleanPage(doc.GetCurrentPage(), settings);
        }
    }
    if (ICoursePageHost* page = doc.GetPageHost(); page && !doc.GetCurrentPage().isEmpty())
        page->ReloadPageFromFile();
}
