/*
 * Implements the question database document. The constructor routes the database commands to
 * handlers, loading and saving go through the shared CDatabaseQA object, and SendHint announces
 * every change first to the registered sinks and then to the views. The document holds no question
 * data of its own. Open, New Database and Close each replace the database contents, from a file or
 * from the template text, and end with HINT_RELOAD or HINT_CLEAR so the panes refill. Save and
 * SaveModified first send HINT_STORE_EDITS, so an open form writes into the database before the
 * file is written or the modified state is read.
 */
#include "duzedorivu/the_doc.h"

#include "duzedorivu/database_properties.h"
#include "duzedorivu/duzedorivu_ids.h"
#include "duzedorivu/new_project_dlg.h"
#include "duzedorivu/qti_command.h"
#include "framework/core/file_path.h"
#include "model/course/templates.h"
#include "model/questions/database_qa.h"
#include "platform/classlib/doc_template.h"
#include "platform/classlib/frame_wnd.h"
#include "platform/classlib/message_box.h"
#include "platform/classlib/view.h"
#include "platform/classlib/win_app.h"
#include "platform/resources/resource_lookup.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>


namespace {
const QString kSettings = QStringLiteral("Settings");
const QString kProjectPath = QStringLiteral("ProjectPath");
const QString kProjectName = QStringLiteral("Duzedorivu");
// The longest folder the system's full-path function gives.
constexpr qsizetype kMaxPath = 4096;
} // namespace

CTheDoc::CTheDoc(CDatabaseQA& database)
    : m_database(database)
{
    OnCommand(ID_FILE_NEW, [this] { OnNewDatabase(); });
    OnCommand(ID_DB_CLOSE, [this] { OnCloseDatabase(); });
    // Close, Properties and QTI export share this rule: they are enabled only while the database
    // object has a path.
    const auto needsPath = [this](CCmdUI& ui) { OnUpdateNeedsPath(ui); };
    OnUpdateCommand(ID_DB_CLOSE, needsPath);
    OnCommand(ID_DB_PROPERTIES, [this] { OnDatabaseProperties(); });
    OnUpdateCommand(ID_DB_PROPERTIES, needsPath);
    OnCommand(ID_DB_QTI_EXPORT, [this] { OnQtiExportCommand(m_database); });
    OnUpdateCommand(ID_DB_QTI_EXPORT, needsPath);
}

CTheDoc::~CTheDoc() = default;

QString CTheDoc::FileFilter()
{
    // "\nDatabase\nTest databases\nDatabases (*.qadb)\n.qadb\n..."
    const QStringList parts = LoadResourceString(IDS_DOC_TEMPLATE).split(u'\n');
    // Index 3 of the newline-split resource string is the filter. For "\nDatabase\nTest
    // databases\nDatabases (*.qadb)\n..." parts[0] is empty and parts[3] is "Databases (*.qadb)".
    // A string with fewer than four parts, or an empty fourth part, falls back to the fixed
    // filter.
    const QString filter = parts.size() > 3 && !parts[3].isEmpty() ? parts[3] : QStringLiteral("Databases (*.qadb)");
    return filter;
}

QString CTheDoc::TemplateText()
{
    const auto data = Resources::ResourceLookup::current().custom(QString::fromUtf16(kNewDatabaseTemplate),
                                                                   kTemplateResourceType);
    // Without the template resource the text is empty, and callers pass that empty text on to
    // NewFromTemplate.
    if (!data)
        return {};
    const QByteArray& bytes = *data;
    // A UTF-16 byte order mark picks the decoder and is dropped before decoding. Bytes without one
    // are read as UTF-8.
    if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.mid(2));
    if (bytes.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringDecoder::Utf16BE).decode(bytes.mid(2));
    return QString::fromUtf8(bytes);
}

void CTheDoc::AddHintSink(IViewHintSink* sink)
{
    // Null and duplicate sinks are ignored, so a sink registered twice still hears each hint once.
    if (sink && !m_sinks.contains(sink))
        m_sinks.append(sink);
}

void CTheDoc::RemoveHintSink(IViewHintSink* sink)
{
    m_sinks.removeAll(sink);
}

void CTheDoc::SendHint(long hint, CItemQA* item, bool flag)
{
    // A hint may cause another (a reload selects the first entry): each
    // keeps its own item while it is sent.
    CItemQA* const outerItem = m_hintItem;
    const bool outerFlag = m_hintFlag;
    m_hintItem = item;
    m_hintFlag = flag;
    // The loop walks a copy because a sink may add or remove sinks while it is told. The contains
    // test skips a sink removed during the loop, and a sink added during it first hears the next
    // hint.
    const QList<IViewHintSink*> sinks = m_sinks;
    for (IViewHintSink* sink : sinks) {
        if (m_sinks.contains(sink))
            sink->OnViewHint(hint, item, flag);
    }
    // The views hear the hint after every sink, and they can still read m_hintItem and m_hintFlag,
    // which are restored only afterwards.
    UpdateAllViews(nullptr, hint);
    m_hintItem = outerItem;
    m_hintFlag = outerFlag;
}

void CTheDoc::StoreEdits()
{
    SendHint(HINT_STORE_EDITS);
    // Forms set the database's modified member while they store. That member is carried into the
    // document's flag, but this never clears the flag.
    if (m_database.modified)
        SetModifiedFlag(true);
}

void CTheDoc::DeleteContents()
{
    m_database.NewFromTemplate(TemplateText());
}

bool CTheDoc::LoadDatabaseFile(CDatabaseQA& database, const QString& path)
{
    if (!database.Load(path))
        return false;
    if (database.GetRoot().isNull()) {
        // Any other XML would open as an empty database whose later saves
        // and commands fail without saying why.
        AfxMessageBox(IDS_NOT_A_DATABASE, MB_OK | MB_ICONEXCLAMATION, {QDir::toNativeSeparators(path)});
        return false;
    }
    return true;
}

bool CTheDoc::OnOpenDocument(const QString& path)
{
    // On failure the database becomes the template again and the views are cleared, so no
    // half-loaded file stays shown; the framework gets false.
    if (!LoadDatabaseFile(m_database, path)) {
        m_database.NewFromTemplate(TemplateText());
        SendHint(HINT_CLEAR);
        return false;
    }
    // Older files get the feedback texts of this version's template; the
    // file counts as changed only when that added something.
    bool upgraded = false;
    // UpgradeGlobal's result decides whether the version is raised to 200. The upgraded value it
    // fills decides the modified flag further down. A file at version 200 or above is not
    // upgraded.
    if (m_database.version < 200 && m_database.UpgradeGlobal(TemplateText(), &upgraded))
        m_database.SetVersion(200);

    // Without the style sheet the questions show unstyled: offer the
    // project's files, but never replace a file the folder has already.
    const QFileInfo file(path);
    if (!QFileInfo::exists(file.absolutePath() + QStringLiteral("/css/Duzedorivu.css"))
        && AfxMessageBox(IDS_COPY_MISSING_TEMPLATES, MB_YESNO | MB_ICONQUESTION) == IDYES)
        CopyTemplates(file.absolutePath() + u'/', false);

    // The hint makes every pane refill from the loaded database. The modified flag is set only
    // after that.
    SendHint(HINT_RELOAD);
    SetModifiedFlag(upgraded);
    return true;
}

bool CTheDoc::OnSaveDocument(const QString& path)
{
    SendHint(HINT_STORE_EDITS);
    // A failed save told the person why and kept the old file, the path
    // and the modified state.
    if (!m_database.Save(path)) {
        SetModifiedFlag(true);
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

bool CTheDoc::SaveModified(bool ask)
{
    StoreEdits();
    // With ask false and a path, a modified database is saved at once. With ask true, or with no
    // path, the base class asks. StoreEdits runs first, so IsModified already includes edits still
    // in the form.
    if (!ask && !GetPathName().isEmpty())
        return !IsModified() || DoFileSave();
    return CDocument::SaveModified();
}

bool CTheDoc::CopyTemplates(const QString& folder, bool overwrite)
{
    // An empty source, or a configuration that did not load, gives the not-copied message and
    // false.
    CTemplates* config = m_config ? m_config() : nullptr;
    if (!config || !config->IsLoaded()) {
        AfxMessageBox(IDS_TEMPLATES_NOT_COPIED, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return config->CopyProjectResources(kProjectName, folder, overwrite);
}

bool CTheDoc::MakeNewDatabasePath(const QString& folder, const QString& name, QString& absoluteFolder, QString& path)
{
    // The folder is turned to forward slashes, made absolute against the current folder and
    // cleaned, so "db/../proj" with current folder "/home/u" becomes "/home/u/proj". An empty
    // result, or one of kMaxPath characters or more, is refused.
    const QString absolute = QDir::cleanPath(QDir(QDir::fromNativeSeparators(folder)).absolutePath());
    if (absolute.isEmpty() || absolute.size() >= kMaxPath) {
        AfxMessageBox(IDS_INVALID_PATH, MB_OK | MB_ICONEXCLAMATION, {folder});
        return false;
    }
    absoluteFolder = absolute;
    // AppendBackslash ends the folder with a separator, so the name joins it as a file inside it.
    // AddExtension then gives a name such as "quiz" its ".qadb" ending.
    AppendBackslash(absoluteFolder);
    CFilePath file(absoluteFolder + name);
    file.AddExtension(QStringLiteral("qadb"));
    path = file.path();
    return true;
}

void CTheDoc::OnNewDatabase()
{
    CWinApp* app = AfxGetApp();
    CNewProjectDlg dialog(app ? app->GetMainWnd() : nullptr);
    if (app)
        dialog.m_strFolder = app->GetProfileString(kSettings, kProjectPath);
    // The dialog comes before the save question. Cancelling it leaves the open database untouched;
    // only after OK is a modified database offered for saving.
    if (dialog.DoModal() != IDOK)
        return;
    if (!SaveModified(true))
        return;

    QString folder;
    QString path;
    if (!MakeNewDatabasePath(dialog.m_strFolder, dialog.m_strName, folder, path))
        return;
    // The folder is remembered as soon as it is valid, even if the overwrite question then stops
    // the command.
    if (app)
        app->WriteProfileString(kSettings, kProjectPath, folder);
    if (QFileInfo::exists(path)
        && AfxMessageBox(IDS_FILE_EXISTS_OVERWRITE, MB_YESNO | MB_ICONQUESTION, {QDir::toNativeSeparators(path)})
               != IDYES)
        return;
    // The template copy is tried before CreateDirectories, and its result does not stop the
    // command.
    if (dialog.m_bCopyTemplates)
        CopyTemplates(folder, dialog.m_bOverwrite);
    CFilePath(folder).CreateDirectories(true);

    m_database.NewFromTemplate(TemplateText());
    if (!m_database.Save(path)) {
        // The new database is shown, but it has no file yet.
        OnNewDocument();
        SetTitle(LoadResourceString(IDS_UNTITLED, QStringLiteral("Untitled")));
        SendHint(HINT_RELOAD);
        return;
    }
    // Only a successful save gives the document the new path and a clear modified flag.
    SetPathName(path);
    SetModifiedFlag(false);
    SendHint(HINT_RELOAD);
}

void CTheDoc::OnCloseDatabase()
{
    // Cancelling the save question keeps the open database as it is.
    if (!SaveModified(true))
        return;
    // The path of the closed file stays with the database object.
    m_database.CreateEmptyDatabase();
    OnNewDocument();
    SetTitle(LoadResourceString(IDS_UNTITLED, QStringLiteral("Untitled")));
    SendHint(HINT_CLEAR);
}

void CTheDoc::OnUpdateNeedsPath(CCmdUI& ui) const
{
    // This reads the database object's path, not the document's path name.
    ui.Enable(!m_database.path.isEmpty());
}

void CTheDoc::OnDatabaseProperties()
{
    CTemplates* config = m_config ? m_config() : nullptr;
    CDatabaseProperties dialog(m_database, config, QApplication::activeWindow());
    if (dialog.DoModal() != IDOK)
        return;
    // OK alone marks both the database and the document modified; the dialog's values are not
    // compared with the old ones.
    m_database.modified = true;
    SetModifiedFlag(true);
}
