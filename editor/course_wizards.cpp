#include "editor/course_wizards.h"

#include "controls/widgets/wait_animation.h"
#include "editor/course/new_course_record.h"
#include "editor/the_doc.h"
#include "editor/wizards/course_finishing.h"
#include "editor/wizards/new_course_pages.h"
#include "editor/wizards/wizard_pages.h"
#include "model/course/templates.h"
#include "platform/classlib/frame_wnd.h"
#include "platform/classlib/win_app.h"

namespace {

constexpr uint32_t IDD_BUSY_COPY = 3672;
constexpr uint16_t IDR_COPY_ANIMATION = 27;

QWidget* mainWindow()
{
    CWinApp* app = AfxGetApp();
    return app ? app->GetMainWnd() : nullptr;
}

// The finishing work under the busy dialog: the course made, then opened
// by the document with the wizard's project settings.
void finishNewCourse(CTheDoc& doc, CNewCourseRecord& record)
{
    CourseFinish finish;
    {
        static const bool registered = [] {
            RegisterAnimationWaitTemplate(IDD_BUSY_COPY);
            return true;
        }();
        (void)registered;
        const CWaitAnimation busy(IDD_BUSY_COPY, IDR_COPY_ANIMATION, mainWindow());
        doc.OnNewDocument();
        CTemplates templates;
        finish = FinishNewCourse(record, templates);
        if (finish.ok)
            finish.ok = WriteWizardMetadata(finish.manifestPath, record);
    }
    if (!finish.ok) {
        if (finish.failure.id != 0)
            WizardPages::Ask(finish.failure);
        return;
    }
    if (!doc.OnOpenDocument(finish.manifestPath))
        return;
    // The document works with what the wizard settled (a database path that
    // moved with a copied course, for one); the next save writes it.
    doc.GetProjectInfo() = record.m_projectInfo;
    doc.SetPathName(finish.manifestPath, false);
}

} // namespace

void RunNewCourseWizard(CTheDoc& doc, NewCourseFlow::Command command)
{
    if (!doc.SaveModified())
        return;
    CNewCourseRecord record;
    if (!record.LoadConfiguration())
        return;
    if (RunNewCourseSheet(command, record, mainWindow()) == ID_WIZFINISH)
        finishNewCourse(doc, record);
    if (!doc.GetManifest().GetCourseFolder().isEmpty() && !doc.GetPathName().isEmpty())
        if (CWinApp* app = AfxGetApp())
            app->AddToRecentFileList(doc.GetPathName());
}

void RunPackageWizard(CTheDoc&)
{
}
