/*
 * Carries out the design view's insert and edit commands for images, Flash movies, scripts,
 * questions, symbols, plug-ins, formulas and snippets. Register binds each command id to a handler
 * and to an enable test that needs design mode and a view that is not held. Most handlers first
 * open a CommandScope on the view's editing scope and return at once when it cannot begin. They
 * then show a dialog and change the page through InsertHtmlAtSelection or one undoable Unit with a
 * loaded title. Folders, the database path, the templates and the formatter are reached through
 * the lambdas in m_context, each asked again at every use.
 */
#include "editor/insert_commands.h"

#include "editor/design/editing_scope.h"
#include "editor/design/element_tools.h"
#include "editor/design/selection_markup.h"
#include "editor/dialogs/flash_insertion.h"
#include "editor/dialogs/formula_files.h"
#include "editor/dialogs/image_values.h"
#include "editor/dialogs/plugin_symbol_markup.h"
#include "editor/dialogs/question_markup.h"
#include "editor/dialogs/script_values.h"
#include "editor/dialogs/snippet_list.h"
#include "editor/dialogs/ui/edit_image_dlg.h"
#include "editor/dialogs/ui/edit_script_dlg.h"
#include "editor/dialogs/ui/insert_character_dlg.h"
#include "editor/dialogs/ui/insert_flash_dlg.h"
#include "editor/dialogs/ui/insert_plug_in_dlg.h"
#include "editor/dialogs/ui/insert_snippet_dlg.h"
#include "editor/editor_ids.h"
#include "editor/formula/widgets/formula_dlg.h"
#include "editor/insert_question_dlg.h"
#include "editor/page_dialog_data.h"
#include "editor/project_url.h"
#include "editor/the_app.h"
#include "editor/the_doc.h"
#include "editor/view_design.h"
#include "framework/core/file_exception.h"
#include "framework/core/file_path.h"
#include "framework/core/lang_resource_manager.h"
#include "framework/core/system_utilities.h"
#include "framework/html/html_helpers.h"
#include "framework/xml/xml_helpers.h"
#include "model/formatter/qa/formatter_qa.h"
#include "platform/classlib/cmd_target.h"
#include "platform/classlib/message_box.h"
#include "platform/files/path_containment.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace {

constexpr uint32_t IDS_NO_TEMPLATES = 510;
constexpr uint32_t IDS_FORMULA_NOT_SAVED = 747;
constexpr uint32_t IDS_ASK_OVERWRITE = 959;
constexpr uint32_t IDS_GRAPHIC_NOT_GENERATED = 966;

// One editing scope for the length of a command.
class CommandScope
{
public:
    // The result of Begin decides whether the destructor runs End, so a scope that failed to open
    // is never ended. The bool conversion lets callers return early.
    explicit CommandScope(IEditingScope& scope)
        : m_scope(scope)
        , m_open(scope.Begin())
    {
    }
    ~CommandScope()
    {
        if (m_open)
            m_scope.End();
    }
    CommandScope(const CommandScope&) = delete;
    CommandScope& operator=(const CommandScope&) = delete;
    explicit operator bool() const { return m_open; }

private:
    IEditingScope& m_scope;
    bool m_open;
};

// Null when there is no application object; the folder lambdas turn that into an empty text.
CTheDoc* theDoc()
{
    CTheApp* app = GetTheApp();
    return app ? app->GetTheDoc() : nullptr;
}

// The templates document, loaded on first use; null after the message that
// the folder has none.
CTemplates* loadedTemplates()
{
    // Load runs only when the templates are not yet loaded. A failed load shows the message on
    // every call, and callers treat null as the end of their command.
    CTheApp* app = GetTheApp();
    if (!app)
        return nullptr;
    CTemplates& templates = app->GetTemplates();
    if (!templates.IsLoaded() && !templates.Load()) {
        AfxMessageBox(IDS_NO_TEMPLATES, MB_OK | MB_ICONEXCLAMATION);
        return nullptr;
    }
    return &templates;
}

QString titleOf(uint32_t id)
{
    return LoadResourceString(id);
}

// True only when the person answers Yes. The path is shown with the platform's separators.
bool askOverwrite(const QString& path)
{
    return AfxMessageBox(IDS_ASK_OVERWRITE, MB_YESNO | MB_ICONQUESTION, {QDir::toNativeSeparators(path)}) == IDYES;
}

// A file the page names, after the page folder unless it is absolute.
QString inPageFolder(const QString& folder, const QString& file)
{
    // Converts to forward slashes first, then joins a relative name to the folder. An absolute
    // name is returned as it is.
    const QString path = QDir::fromNativeSeparators(file);
    return QDir::isRelativePath(path) ? QDir(folder).filePath(path) : path;
}

// The dialog's formula as its picture and ".form" file, put in place
// together; false after the message when they could not be.
bool writeFormulaFiles(CFormulaDlg& dialog, const QString& picture)
{
    // The dialog's tree writes the picture and the .form file through the two callbacks. Any
    // outcome other than Written shows one error message.
    const FormulaWrite written = WriteFormulaFiles(
        picture, [&](const QString& path) { return dialog.tree.SaveAsPng(path); },
        [&](const QString& path) { return dialog.tree.Save(path); });
    if (written == FormulaWrite::Written)
        return true;
    AfxMessageBox(IDS_FORMULA_NOT_SAVED, MB_OK | MB_ICONERROR);
    return false;
}

} // namespace

CInsertCommands::CInsertCommands(CViewDesign& view)
    : m_view(view)
{
    // Each lambda looks up the current document when it is called, so the folders follow whichever
    // document is open at that moment. With no document they give an empty text.
    m_context.pageFolder = [] {
        const CTheDoc* document = theDoc();
        return document ? document->GetCurrentPageFolder() : QString();
    };
    m_context.projectFolder = [] {
        const CTheDoc* document = theDoc();
        return document ? document->GetProjectFolder() : QString();
    };
    m_context.databasePath = [] {
        const CTheDoc* document = theDoc();
        return document ? document->GetDatabasePath() : QString();
    };
    m_context.templates = [] { return loadedTemplates(); };
    m_context.formatter = []() -> CFormatterQA* {
        CTheApp* app = GetTheApp();
        return app ? &app->GetFormatter() : nullptr;
    };
    m_context.browse = [this](QString& path, uint32_t filterId) { return BrowseProjectFile(path, filterId, &m_view); };
}

void CInsertCommands::Register(CCmdTarget& target)
{
    // Some ids share handlers: 2512 and 2513 both run OnGenerateGraphics. The question commands
    // differ only in the groupsOnly argument they pass.
    target.OnCommand(32795, [this] { OnInsertImage(); });
    target.OnCommand(32796, [this] { OnEditImage(); });
    // Open: the picture in the program the templates name for images.
    target.OnCommand(32797, [this] { m_view.EditElementProperties(); });
    target.OnCommand(32798, [this] { OnUpdateImage(); });
    target.OnCommand(2211, [this] { OnInsertFlash(); });
    target.OnCommand(2512, [this] { OnGenerateGraphics(); });
    target.OnCommand(2513, [this] { OnGenerateGraphics(); });
    target.OnCommand(2214, [this] { OnInsertScript(); });
    target.OnCommand(32804, [this] { OnEditScript(false); });
    target.OnCommand(2220, [this] { OnInsertQuestions(); });
    target.OnCommand(32779, [this] { OnDeleteQuestion(false); });
    target.OnCommand(32781, [this] { OnDeleteQuestion(true); });
    target.OnCommand(32780, [this] { OnUpdateQuestion(false); });
    target.OnCommand(32782, [this] { OnUpdateQuestion(true); });
    target.OnCommand(2221, [this] { OnEditInDuzedorivu(); });
    target.OnCommand(32775, [this] { OnInsertSymbol(); });
    target.OnCommand(2219, [this] { OnInsertPlugIn(); });
    target.OnCommand(2212, [this] { OnInsertFormula(); });
    target.OnCommand(2218, [this] { OnInsertSnippet(); });

    // Every command in the list is enabled only in design mode while the view is not held. The
    // test runs again at each update.
    const auto designing = [this] { return m_view.IsDesignMode() && !m_view.IsHeld(); };
    for (const CommandId id : {32795u, 32796u, 32797u, 32798u, 2211u, 2512u, 2513u, 2214u, 32804u, 32779u, 32781u, 32780u,
                               32782u, 32775u, 2219u, 2212u}) {
        target.OnUpdateCommand(id, [designing](CCmdUI& ui) { ui.Enable(designing()); });
    }
    // Questions come from the project's database.
    target.OnUpdateCommand(2220, [this, designing](CCmdUI& ui) { ui.Enable(designing() && !m_context.databasePath().isEmpty()); });
    // A snippet goes at a caret, never over a selection.
    target.OnUpdateCommand(2218, [this, designing](CCmdUI& ui) { ui.Enable(designing() && m_view.IsSelectionEmpty()); });
}

// Walks up from the current element to the child of the root, recording how many element siblings
// come before each one. For example, with head first, the second child of body's first div gives
// [1, 0, 1]. The list is empty when there is no current element or when it is the root.
QList<int> CInsertCommands::contextPath()
{
    // Its place by element indices from the html element, which find it
    // again in the scope's own snapshot of the same page.
    QList<int> path;
    for (HtmlElement element = m_view.GetCurrentElement(); element && element.parentElement();
         element = element.parentElement()) {
        int index = 0;
        for (HtmlElement before = element.previousElementSibling(); before; before = before.previousElementSibling())
            ++index;
        path.prepend(index);
    }
    return path;
}

// An empty path falls back to the selected element. Otherwise the indices are followed down from
// the mirror's document element, and once an index finds no child the result stays null to the
// end.
HtmlElement CInsertCommands::contextElement(IEditingScope& scope, const QList<int>& path)
{
    if (path.isEmpty())
        return ::GetSelectedElement(scope, false);
    HtmlElement element = scope.Mirror().documentElement();
    for (const int index : path)
        element = element ? element.children().value(index) : HtmlElement();
    return element;
}

// --- Images and Flash ---

void CInsertCommands::OnInsertImage()
{
    CommandScope scope(m_view.Scope());
    if (!scope)
        return;
    const QString folder = pageFolder();
    CEditImageDlg dialog(0, folder, m_context.browse, &m_view);
    if (dialog.DoModal() != IDOK)
        return;
    // MakeProjectRelativeUrl works on src in place. When it fails, src is taken again from the
    // dialog's text, with forward slashes.
    QString src = dialog.values.src;
    if (!src.isEmpty() && !MakeProjectRelativeUrl(src, folder, QStringLiteral("images")))
        src = QDir::fromNativeSeparators(dialog.values.src);
    ::InsertHtmlAtSelection(m_view.Scope(), BuildImageTag(dialog.values, src), titleOf(IDS_UNDO_INSERT));
}

void CInsertCommands::OnEditImage()
{
    CommandScope scope(m_view.Scope());
    if (!scope)
        return;
    HtmlElement image = ::GetSelectedElement(m_view.Scope(), false);
    // Only an IMG element is edited; anything else ends the command without a message.
    if (!image.hasTag(QStringLiteral("IMG")))
        return;
    CEditImageDlg dialog(1, pageFolder(), m_context.browse, &m_view);
    dialog.values = ReadImageValues(image);
    if (dialog.DoModal() != IDOK)
        return;
    // Applies the dialog's values to the element inside one undoable unit titled for formatting.
    m_view.Scope().Unit(titleOf(IDS_UNDO_FORMATTING), [&](HtmlDocument&) { ApplyImageValues(image, dialog.values); });
}

void CInsertCommands::OnUpdateImage()
{
    const QList<int> path = contextPath();
    CommandScope scope(m_view.Scope());
    if (!scope)
        return;
    HtmlElement image = contextElement(m_view.Scope(), path);
    if (!image.hasTag(QStringLiteral("IMG")))
        return;
    // Passes the millisecond clock, cut to its low 32 bits, along with the current source.
    const QString src = RefreshedImageSource(HtmlGetAttribute(image, QStringLiteral("src"), 2),
                                             static_cast<uint32_t>(QDateTime::currentMSecsSinceEpoch()));
    m_view.Scope().Unit(titleOf(IDS_UNDO_FORMATTING),
                        [&](HtmlDocument&) { image.setAttribute(QStringLiteral("src"), src); });
}

void CInsertCommands::OnInsertFlash()
{
    CommandScope scope(m_view.Scope());
    if (!scope)
        return;
    const QString folder = pageFolder();
    CInsertFlashDlg dialog(folder, m_context.browse, &m_view);
    // Cancel or a blank movie name ends the command before any file is copied.
    if (dialog.DoModal() != IDOK || dialog.movie.trimmed().isEmpty())
        return;
    // A movie that could not be copied is not referred to.
    const std::optional<QString> fileName = CopyFlashMovie(folder, dialog.movie, askOverwrite);
    if (!fileName) {
        // The message names the movie's file name under the page's images folder.
        const QString target = QDir(QDir(folder).filePath(QStringLiteral("images")))
                                   .filePath(QFileInfo(inPageFolder(folder, dialog.movie)).fileName());
        ReportFileException(CFileException(CFileException::genericException, target));
        return;
    }
    // Without templates, or without a //objects/flash node, BuildFlashHtml gets nullopt.
    std::optional<QString> flashTemplate;
    if (CTemplates* templates = m_context.templates()) {
        const XmlNode node = XmlSelectSingleNode(templates->Document(), QStringLiteral("//objects/flash"));
        if (!node.isNull())
            flashTemplate = XmlGetText(node);
    }
    ::InsertHtmlAtSelection(m_view.Scope(), BuildFlashHtml(flashTemplate, *fileName, dialog.width, dialog.height),
                            titleOf(IDS_UNDO_INSERT));
}

void CInsertCommands::OnGenerateGraphics()
{
    // The inner block ends the scope before any question or message box is shown.
    QString movie;
    {
        const QList<int> path = contextPath();
        CommandScope scope(m_view.Scope());
        if (!scope)
            return;
        const HtmlElement element = contextElement(m_view.Scope(), path);
        if (element.hasTag(QStringLiteral("OBJECT"))) {
            movie = HtmlGetObjectParam(element, QStringLiteral("Movie"));
            // The Src parameter is read only when Movie is empty.
            if (movie.isEmpty())
                movie = HtmlGetObjectParam(element, QStringLiteral("Src"));
        } else if (element.hasTag(QStringLiteral("EMBED"))) {
            movie = HtmlGetAttribute(element, QStringLiteral("src"));
        }
    }
    if (movie.isEmpty())
        return;
    // Takes the movie's path with a jpeg extension, so "clip.swf" becomes "clip.jpeg".
    CFilePath target(inPageFolder(pageFolder(), movie));
    target.SetExtension(QStringLiteral("jpeg"));
    if (QFileInfo::exists(target.path()) && !askOverwrite(target.path()))
        return;
    // The still picture is drawn by the plug-in's own view of itself; the
    // page holds no running plug-in to ask, so there is nothing to draw.
    AfxMessageBox(IDS_GRAPHIC_NOT_GENERATED, MB_OK | MB_ICONEXCLAMATION);
}

// --- Scripts ---

bool CInsertCommands::EditScriptElement(IEditingScope& scope, HtmlElement element)
{
    // Returns false when the element cannot be read as a script, on Cancel, or when the unit is
    // not applied. It returns true only after the changes are in the page.
    CEditScriptDlg dialog(m_context.browse, &m_view);
    if (!ReadScriptValues(element, dialog.values))
        return false;
    if (dialog.DoModal() != IDOK)
        return false;
    return scope.Unit(titleOf(IDS_UNDO_FORMATTING), [&](HtmlDocument&) { ApplyScriptValues(element, dialog.values); })
           == UnitOutcome::Applied;
}

void CInsertCommands::OnEditScript(bool selected)
{
    // With selected set, the empty path picks the selected element. Otherwise the current
    // element's path is taken before the scope opens.
    const QList<int> path = selected ? QList<int>() : contextPath();
    CommandScope scope(m_view.Scope());
    if (!scope)
        return;
    EditScriptElement(m_view.Scope(), contextElement(m_view.Scope(), path));
}

void CInsertCommands::OnInsertScript()
{
    CommandScope scope(m_view.Scope());
    if (!scope)
        return;
    IEditingScope& editing = m_view.Scope();
    // The insertion point must be an element that is editable in design mode; otherwise nothing
    // happens.
    const HtmlElement at = ::GetSelectedElement(editing, true);
    if (!at || !EditableInDesignMode(at))
        return;
    // A new element, never in the page until OK.
    HtmlElement script = editing.Mirror().createElement(QStringLiteral("script"));
    CEditScriptDlg dialog(m_context.browse, &m_view);
    ReadScriptValues(script, dialog.values);
    if (dialog.DoModal() != IDOK)
        return;
    // The element is filled in and then inserted as markup text, so its outer HTML goes into the
    // page, not the node itself.
    ApplyScriptValues(script, dialog.values);
    ::InsertHtmlAtSelection(editing, script.outerHtml(), titleOf(IDS_UNDO_INSERT));
}

// --- Questions ---

void CInsertCommands::OnInsertQuestions()
{
    // Without a formatter the command ends before any scope opens.
    CFormatterQA* formatter = m_context.formatter();
    if (!formatter)
        return;
    CommandScope scope(m_view.Scope());
    if (!scope)
        return;
    CInsertQuestionDlg dialog(*formatter, &m_view);
    dialog.databasePath = m_context.databasePath();
    if (dialog.DoModal() != IDOK || dialog.resultHtml.isEmpty())
        return;
    // The view is marked changed only when the insertion reports success.
    if (::InsertHtmlAtSelection(m_view.Scope(), dialog.resultHtml, titleOf(IDS_UNDO_PASTE)))
        m_view.SetDirty(true);
}

void CInsertCommands::OnDeleteQuestion(bool groupsOnly)
{
    CommandScope scope(m_view.Scope());
    if (!scope)
        return;
    // groupsOnly is passed on to FindQuestionElement. When no element is found, the page stays
    // unchanged.
    HtmlElement question = FindQuestionElement(::GetSelectedElement(m_view.Scope(), true), groupsOnly);
    if (question)
        m_view.Scope().Unit(titleOf(IDS_UNDO_DELETE), [&](HtmlDocument&) { HtmlRemoveNode(question); });
}

void CInsertCommands::OnUpdateQuestion(bool groupsOnly)
{
    CFormatterQA* formatter = m_context.formatter();
    if (!formatter)
        return;
    CommandScope scope(m_view.Scope());
    if (!scope)
        return;
    HtmlElement question = FindQuestionElement(::GetSelectedElement(m_view.Scope(), true), groupsOnly);
    const QString ident = QuestionIdent(question);
    const QString databasePath = m_context.databasePath();
    // An element without an ident, a project without a database, or a database that fails to load
    // ends the command.
    if (ident.isEmpty() || databasePath.isEmpty())
        return;
    CDatabaseQA database;
    if (!database.Load(databasePath))
        return;
    // groupsOnly picks FormatItem, otherwise FormatItemById. An empty result leaves the page as it
    // was.
    const QString html = groupsOnly ? formatter->FormatItem(database, ident) : formatter->FormatItemById(database, ident);
    if (html.isEmpty())
        return;
    m_view.Scope().Unit(titleOf(IDS_UNDO_DELETE), [&](HtmlDocument&) { HtmlSetOuterHtml(question, html); });
}

void CInsertCommands::OnEditInDuzedorivu()
{
    const QString databasePath = m_context.databasePath();
    QString ident;
    // The ident is looked up only when there is a database, the view is in design mode and a scope
    // can be opened. StartDuzedorivu runs in every case, with an empty ident otherwise.
    if (!databasePath.isEmpty() && m_view.IsDesignMode()) {
        CommandScope scope(m_view.Scope());
        if (scope)
            ident = QuestionIdent(FindQuestionElement(::GetSelectedElement(m_view.Scope(), true), false));
    }
    StartDuzedorivu(GetLangResourceManager().GetLanguage(), ident, databasePath);
}

// --- Symbols, plug-ins, formulas, snippets ---

void CInsertCommands::OnInsertSymbol()
{
    CTemplates* templates = m_context.templates();
    if (!templates)
        return;
    // The selection's font, with its quotes removed, is offered first. With none, the dialog
    // starts with Arial Unicode MS.
    QString font = UnquotedFontFamily(m_view.SelectionFontFamily());
    if (font.isEmpty())
        font = QStringLiteral("Arial Unicode MS");
    CommandScope scope(m_view.Scope());
    if (!scope)
        return;
    CInsertCharacterDlg dialog(templates->Document(), font, &m_view);
    if (dialog.DoModal() != IDOK)
        return;
    // An empty result from BuildSymbolHtml inserts nothing.
    const QString html = BuildSymbolHtml(dialog.useFont, dialog.fontName, dialog.text);
    if (!html.isEmpty())
        ::InsertHtmlAtSelection(m_view.Scope(), html, titleOf(IDS_UNDO_INSERT));
}

void CInsertCommands::OnInsertPlugIn()
{
    CommandScope scope(m_view.Scope());
    if (!scope)
        return;
    CInsertPlugInDlg dialog(m_context.browse, &m_view);
    if (dialog.DoModal() != IDOK)
        return;
    QString src = dialog.dataSource;
    // Follows the same rule as images: a project-relative URL under images, or else the dialog's
    // text with forward slashes.
    if (!src.isEmpty() && !MakeProjectRelativeUrl(src, pageFolder(), QStringLiteral("images")))
        src = QDir::fromNativeSeparators(dialog.dataSource);
    ::InsertHtmlAtSelection(m_view.Scope(), BuildEmbedHtml(src, dialog.width, dialog.height, dialog.alignment),
                            titleOf(IDS_UNDO_INSERT));
}

void CInsertCommands::OnInsertFormula()
{
    // A page folder and an images folder that exists or can be created are both checked before the
    // scope opens. A failure ends the command without a message.
    const QString folder = pageFolder();
    if (folder.isEmpty())
        return;
    const QString images = QDir(folder).filePath(QStringLiteral("images"));
    if (!QDir().mkpath(images))
        return;
    CommandScope scope(m_view.Scope());
    if (!scope)
        return;
    CFormulaDlg dialog(&m_view);
    dialog.fileName = FreeFormulaPictureName(images);
    QString name;
    QString picture;
    // A name the person changed must stay in "images" and not replace
    // another formula unasked.
    for (;;) {
        // Each round shows the dialog again. A name that FormulaPictureName refuses reports a bad
        // path. A name whose files exist, and which the person will not overwrite, is put back in
        // the dialog. Cancel ends the command with nothing written.
        if (dialog.DoModal() != IDOK)
            return;
        const std::optional<QString> typed = FormulaPictureName(dialog.fileName);
        if (!typed) {
            ReportFileException(CFileException(CFileException::badPath, dialog.fileName));
            continue;
        }
        name = *typed;
        picture = QDir(images).filePath(name);
        if (!FormulaFilesExist(picture) || askOverwrite(picture))
            break;
        dialog.fileName = name;
    }
    // Inserts a tag that refers to the picture relative to the page, with its name escaped for
    // HTML.
    if (!writeFormulaFiles(dialog, picture))
        return;
    ::InsertHtmlAtSelection(m_view.Scope(), QStringLiteral("<img src=\"images/%1\">").arg(name.toHtmlEscaped()),
                            titleOf(IDS_UNDO_INSERT));
}

bool CInsertCommands::EditFormulaImage(const QString& imagePath)
{
    const QString course = m_context.projectFolder();
    const QString formula = FormulaFileOfImage(imagePath);
    // False means the image is not a formula this command handles: there is no project folder, the
    // picture is outside it, or there is no .form file for it. Every other outcome returns true,
    // including after an error or Cancel.
    if (course.isEmpty() || !IsPathInsideFolder(imagePath, course) || !QFileInfo(formula).isFile())
        return false;
    CFormulaDlg dialog(&m_view);
    try {
        // A load that returns false ends the command without a message; an exception shows the
        // not-saved message.
        if (!dialog.tree.Load(formula))
            return true;
    } catch (...) {
        AfxMessageBox(IDS_FORMULA_NOT_SAVED, MB_OK | MB_ICONERROR);
        return true;
    }
    dialog.fileName = QFileInfo(imagePath).fileName();
    // The file name is fixed, so the files are written back over the same picture.
    dialog.fileNameEditable = false;
    if (dialog.DoModal() != IDOK)
        return true;
    if (!writeFormulaFiles(dialog, imagePath))
        return true;
    // The page shows the new picture.
    OnUpdateImage();
    return true;
}

void CInsertCommands::OnInsertSnippet()
{
    CTemplates* templates = m_context.templates();
    if (!templates)
        return;
    CommandScope scope(m_view.Scope());
    if (!scope)
        return;
    CSnippetList snippets(templates->Document());
    CInsertSnippetDlg dialog(snippets, &m_view);
    if (dialog.DoModal() != IDOK)
        return;
    // The expanded code gets a fresh name from MakeGuidName. When the snippet names a resource,
    // that resource is imported into the page folder before the code is inserted.
    const QString code = snippets.ExpandedCode(dialog.selectedIndex, MakeGuidName(QString()));
    const QString resource = snippets.ResourceIdentifier(dialog.selectedIndex);
    if (!resource.isEmpty())
        ImportSnippetResource(*templates, resource, pageFolder());
    ::InsertHtmlAtSelection(m_view.Scope(), code, titleOf(IDS_UNDO_INSERT));
}
