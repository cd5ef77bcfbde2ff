/*
 * Runs Create Printable Version from start to finish. It first makes sure the app's templates are
 * loaded. The book maker dialog then edits the shared settings and a copy of the manifest, and the
 * document is saved. The file is built under a busy animation from the templates' bookmaker node.
 * A failed build shows its error and stops; a notice from a good build is logged and shown.
 * Afterwards the file may be linked into the document's own manifest, and an open page is reloaded
 * from its file.
 */
#include "editor/printable_version_command.h"

#include "controls/widgets/wait_animation.h"
#include "editor/book_maker_dlg.h"
#include "editor/course_page_host.h"
#include "editor/course_structure_host.h"
#include "editor/editor_busy_dialogs.h"
#include "editor/htmltools/printable_version.h"
#include "editor/the_app.h"
#include "editor/the_doc.h"
#include "framework/xml/xml_helpers.h"
#include "model/course/manifest.h"
#include "model/course/templates.h"
#include "platform/classlib/frame_wnd.h"
#include "platform/classlib/message_box.h"
#include "platform/classlib/win_app.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPrintableVersion, "tessaly.editor.printable")

namespace {

constexpr uint32_t IDS_NEW_ENTRY = 739;
// The version was made without its table of contents (%1: why).
constexpr uint32_t IDS_TOC_LEFT_OUT = 3743;
constexpr int32_t kPrintableItemIcon = 20;

// The running application's main window, or null without an application object; it parents the
// dialog and the busy animation.
QWidget* printableMainWindow()
{
    CWinApp* app = AfxGetApp();
    return app ? app->GetMainWnd() : nullptr;
}

// The new file in the course structure: the organization "TOC_PRINT" made
// for it (option 0), or an item appended to the default organization.
void printableAddToStructure(CTheDoc& doc, const CBookMakerSettings& settings)
{
    const QString link = PrintableVersionLink(doc.GetProjectInfo().m_subfolder, settings.m_fileName);
    CManifest& manifest = doc.GetManifest();
    if (settings.m_structureOption == 0)
        manifest.CreatePrintableVersion(link);
    else
        manifest.AppendItem(LoadResourceString(IDS_NEW_ENTRY, QStringLiteral("New entry")), link, kPrintableItemIcon, -1);
    // The structure view, when there is one, is reloaded from the changed manifest so the new
    // entry shows, and the document is marked modified.
    if (ICourseStructureHost* structure = doc.GetStructureHost())
        structure->LoadManifest(manifest);
    doc.SetModifiedFlag(true);
}

} // namespace

QString PrintableVersionLink(const QString& pageSubfolder, const QString& fileName)
{
    // Backslashes become slashes and trailing slashes are cut, so "pages\\" and "pages/" both give
    // "pages/print.htm" for the file name "print.htm".
    QString folder = QString(pageSubfolder).replace(u'\\', u'/');
    while (folder.endsWith(u'/'))
        folder.chop(1);
    // Without a page subfolder the file lies in the course folder itself.
    return folder.isEmpty() ? fileName : folder + u'/' + fileName;
}

void RunPrintableVersion(CTheDoc& doc)
{
    CTheApp* app = GetTheApp();
    if (!app)
        return;
    CTemplates& templates = app->GetTemplates();
    // "Templates.xml" is loaded by its first user.
    if (!templates.IsLoaded())
        templates.Load();
    if (!templates.IsLoaded())
        return;

    // A reference, not a copy: what the dialog changes stays in these settings, and only the
    // output folder is reset to the page folder on each run.
    CBookMakerSettings& settings = BookMakerSettings();
    settings.m_outputFolder = doc.GetPageFolder();
    // Nothing the dialog does touches the document's manifest; if no copy can be made the command
    // ends without a message.
    CManifest workingCopy;
    if (!workingCopy.LoadCopyOf(doc.GetManifest()))
        return;
    CBookMakerDlg dialog(settings, workingCopy, printableMainWindow());
    if (dialog.DoModal() != IDOK)
        return;
    // The save question comes only after OK; declining it ends the command before anything is
    // built.
    if (!doc.SaveModified())
        return;

    QString error;
    QString notice;
    bool built = false;
    {
        // The busy animation lives only in this block, so it is gone before any message box below
        // shows.
        const CWaitAnimation busy(IDD_BUSY_COPY, IDR_CLIP_COPY, printableMainWindow());
        // The build gets the first bookmaker element found anywhere in the templates document.
        const XmlNode bookmaker = XmlSelectSingleNode(templates.Document(), QStringLiteral("//bookmaker"));
        built = BuildPrintableVersion(workingCopy, settings, bookmaker, &error, &notice);
    }
    if (!built) {
        AfxMessageBox(error, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // A notice with a successful build means the table of contents was left out; it fills %1 of
    // the message.
    if (!notice.isEmpty()) {
        qCWarning(lcPrintableVersion).noquote() << notice;
        AfxMessageBox(IDS_TOC_LEFT_OUT, MB_OK | MB_ICONINFORMATION, {notice});
    }
    if (settings.m_bAddToStructure)
        printableAddToStructure(doc, settings);
    if (ICoursePageHost* page = doc.GetPageHost(); page && !doc.GetCurrentPage().isEmpty())
        page->ReloadPageFromFile();
}
