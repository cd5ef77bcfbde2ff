// The design view's element commands: the current element and its context
// menus and tools, and the commands on the selected element (edit, delete,
// properties, page break, wrap in a division or span). Edit HTML itself is
// a page tool; only its enabling by the selected tag is here.

#include "editor/view_design.h"

#include "controls/dialogs/multi_page_dlg.h"
#include "editor/design/class_menu.h"
#include "editor/design/design_commands.h"
#include "editor/design/element_rules.h"
#include "editor/design/element_tools.h"
#include "editor/design/selection_markup.h"
#include "editor/design_table_commands.h"
#include "editor/editor_ids.h"
#include "editor/html_properties_ppg.h"
#include "editor/html_property_grid.h"
#include "editor/id_and_class_dlg.h"
#include "editor/insert_commands.h"
#include "editor/page_tool_commands.h"
#include "editor/the_app.h"
#include "editor/the_doc.h"
#include "editor/view_design_ids.h"
#include "framework/core/process_start.h"
#include "framework/widgets/context_menu.h"
#include "framework/xml/xml_dom.h"
#include "platform/winapi/hresult.h"
#include "platform/classlib/message_box.h"
#include "platform/webview/live_document.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>
#include <QTimer>
#include <QLoggingCategory>

namespace {

// Written to only when an element's tool cannot be started.
Q_LOGGING_CATEGORY(lcDesignElements, "tessaly.editor.design.elements")

const XmlDocument* ApplicationTemplates()
{
    // Loads the application's templates on first use; null without an application or when loading
    // fails, so element tools are then simply not offered.
    CTheApp* app = GetTheApp();
    if (!app)
        return nullptr;
    CTemplates& templates = app->GetTemplates();
    if (!templates.IsLoaded() && !templates.Load())
        return nullptr;
    return &templates.Document();
}

// The property sheet: tabs for the pages, the first one shown at once.
class CElementPropertySheet : public CMultiPageTabDlg
{
public:
    explicit CElementPropertySheet(QWidget* parent)
        : CMultiPageTabDlg(0, parent)
    {
        setWindowTitle(LoadResourceString(IDS_ELEMENT_PROPERTIES_CAPTION));
    }
    // Runs the base setup first, then brings up the start page so the first tab is showing when
    // the sheet opens.
    bool OnInitDialog() override
    {
        CMultiPageTabDlg::OnInitDialog();
        ShowStartPage();
        return true;
    }
};

} // namespace

void CViewDesign::setupElementCommands()
{
    // Default source of the element tools; SetToolTemplates can replace it, and an empty function
    // makes EditElementProperties do nothing.
    m_toolTemplates = ApplicationTemplates;
    // The kinds with dialogs of their own, and the formula editor.
    SetElementEditor(QStringLiteral("SCRIPT"), [](CViewDesign& view) { view.InsertCommands().OnEditScript(); });
    SetElementEditor(QStringLiteral("SELECT"), [](CViewDesign& view) {
        view.TableCommands().EditSelectElement(view.GetSelectedElement(true));
    });
    // The formula file path it receives is ignored; only the image path is passed on to the insert
    // commands.
    m_formulaEditor = [this](const QString& imagePath, const QString&) {
        return InsertCommands().EditFormulaImage(imagePath);
    };
    OnCommand(ID_EDIT_ELEMENT, [this] { OnEditElement(); });
    OnCommand(ID_DELETE_ELEMENT, [this] { OnDeleteElement(); });
    OnCommand(ID_ELEMENT_PROPERTIES, [this] { OnElementProperties(); });
    OnCommand(ID_PAGE_BREAK, [this] { OnPageBreak(); });
    OnCommand(ID_CREATE_DIVISION, [this] { OnCreateWrapper(true); });
    OnCommand(ID_CREATE_SPAN, [this] { OnCreateWrapper(false); });
    OnCommand(ID_RUN_GRIDWRIGHT, [] { RunGridwright(QString()); });
    // The style buttons: Block format while the engine can format blocks
    // here, Element Formatting whenever a page is designed.
    OnUpdateCommand(ID_BLOCK_FORMAT_BUTTON, [this](CCmdUI& ui) {
        // Enabled only while nothing holds the page, design mode is on and the page last reported
        // formatBlock as enabled.
        ui.Enable(!IsHeld() && m_designMode && CommandEnabled(QStringLiteral("formatBlock")));
    });
    OnUpdateCommand(ID_BUILD_STYLE, [this](CCmdUI& ui) { ui.Enable(!IsHeld() && m_designMode); });
    // These seven commands share one update handler, which decides per command id.
    for (const CommandId id : {ID_EDIT_ELEMENT, ID_EDIT_ELEMENT_HTML, ID_DELETE_ELEMENT, ID_ELEMENT_PROPERTIES,
                               ID_PAGE_BREAK, ID_CREATE_DIVISION, ID_CREATE_SPAN})
        OnUpdateCommand(id, [this](CCmdUI& ui) { updateElementCommand(ui); });
}

void CViewDesign::SetElementEditor(const QString& upperCaseTag, ElementEditor editor)
{
    // An empty editor removes the tag's entry, so OnEditElement falls back to its own handling for
    // that tag.
    if (editor)
        m_elementEditors.insert(upperCaseTag, std::move(editor));
    else
        m_elementEditors.remove(upperCaseTag);
}

void CViewDesign::updateElementCommand(CCmdUI& ui)
{
    if (IsHeld() || !m_designMode) {
        ui.Enable(false);
        return;
    }
    // A non-empty tag means the page last reported a selected element.
    const bool selected = !m_selectedTag.isEmpty();
    switch (ui.m_nID) {
    case ID_DELETE_ELEMENT:
        // The element's tag goes in place of "%1" in the item text, e.g. "Delete DIV" when
        // m_selectedTag is "DIV".
        if (selected)
            ui.SetText(LoadResourceString(IDS_DELETE_ELEMENT_ITEM).replace(QStringLiteral("%1"), m_selectedTag));
        ui.Enable(selected);
        return;
    case ID_EDIT_ELEMENT_HTML:
        ui.Enable(CanEditElementHtml(m_selectedTag));
        return;
    case ID_EDIT_ELEMENT:
    case ID_ELEMENT_PROPERTIES:
        ui.Enable(selected);
        return;
    default:
        // Page Break, Create Division and Create Span stay enabled without a selected element;
        // their handlers check the selection themselves.
        ui.Enable(true);
        return;
    }
}

// --- The current element ---

HtmlElement CViewDesign::GetCurrentElement()
{
    // The element is looked up by number in the scope's current page, so a number whose element
    // has since gone gives null.
    if (IsHeld() || !m_designMode)
        return {};
    const HtmlDocument page = m_scope.CurrentPage();
    if (page.isNull() || m_currentElement <= 0)
        return {};
    return LiveDocument::elementByNumber(page, m_currentElement);
}

bool CViewDesign::OnShowContextMenu(ContextKind, const QPoint& globalPos)
{
    if (!m_designMode)
        return false;
    // Not from inside the engine's request: the page answers nothing then.
    QTimer::singleShot(kAfterPageEventMs, this, [this, globalPos] {
        if (!IsHeld())
            ShowContextMenu(globalPos);
    });
    return true;
}

void CViewDesign::ShowContextMenu(QPoint screenPoint)
{
    // A zero menu means the element has no context menu, and nothing is shown.
    const uint32_t menu = ContextMenuForElement(GetCurrentElement());
    if (menu != 0)
        ::ShowContextMenu(this, screenPoint, menu);
}

QString CViewDesign::pageFolder()
{
    // The course document's current page wins; otherwise the page file's directory, or empty when
    // the page has no file.
    if (CTheApp* app = GetTheApp()) {
        if (CTheDoc* document = app->GetTheDoc(); document && !document->GetCurrentPage().isEmpty())
            return document->GetCurrentPageFolder();
    }
    const HtmlDocument page = m_scope.CurrentPage();
    return page.isNull() || page.filePath().isEmpty() ? QString() : QFileInfo(page.filePath()).absolutePath();
}

void CViewDesign::onDoubleClicked(int element)
{
    if (IsHeld() || !m_designMode || element <= 0)
        return;
    // Stored before the lookup so that EditElementProperties, which reads the current element
    // again, works on the clicked one.
    m_currentElement = element;
    const HtmlElement current = GetCurrentElement();
    if (!current)
        return;
    // An image with a formula file beside it opens the formula editor; without one, or when that
    // editor reports failure, the element's tool runs instead.
    if (current.hasTag(QStringLiteral("IMG"))
        && EditFormulaImage(ElementImagePath(pageFolder(), current.attributeText(QStringLiteral("src")))))
        return;
    EditElementProperties();
}

bool CViewDesign::EditFormulaImage(const QString& imagePath)
{
    const QString formula = FormulaFileOfImage(imagePath);
    // False both without a formula editor and when the formula file does not exist as a regular
    // file.
    if (!m_formulaEditor || !QFileInfo(formula).isFile())
        return false;
    return m_formulaEditor(imagePath, formula);
}

void CViewDesign::EditElementProperties()
{
    const HtmlElement current = GetCurrentElement();
    // Comments have no tool, and the lookup uses the lower-case tag name.
    if (!current || current.isComment())
        return;
    const XmlDocument* templates = m_toolTemplates ? m_toolTemplates() : nullptr;
    XmlNode tool;
    // A failed query or an empty node means the templates have no tool for this tag, and nothing
    // happens.
    if (!templates || templates->selectSingleNode(ElementToolQuery(current.tagName().toLower()), &tool) != WinApi::Hr::Ok
        || tool.isNull())
        return;
    const QString program = tool.text().trimmed();
    // The tool's text, trimmed, is the program; the element's "src", resolved against the page
    // folder, is its one argument. A failed start is only logged.
    const QString file = ElementToolFilePath(pageFolder(), current.attributeText(QStringLiteral("src")));
    if (!RunProgram(program, {file}, false))
        qCInfo(lcDesignElements) << "The tool could not be started:" << program;
}

// --- Commands on the selected element ---

void CViewDesign::OnEditElement()
{
    if (IsHeld() || !m_designMode)
        return;
    // Registered editors are tried first by exact upper-case tag, so registering "COMMENT" would
    // override the quick edit below.
    if (const auto editor = m_elementEditors.constFind(m_selectedTag); editor != m_elementEditors.cend()) {
        (*editor)(*this);
        return;
    }
    if (m_selectedTag == u"COMMENT") {
        // A scope that cannot begin is not ended; every successful Begin here is paired with End
        // on every path.
        if (!m_scope.Begin())
            return;
        // The tag is checked again because the selection read in the scope may differ from the tag
        // the page last reported.
        const HtmlElement comment = SelectedElementOf(m_scope.Selection(), true);
        if (comment && comment.hasTag(QStringLiteral("COMMENT")))
            EditComment(m_scope, comment, this);
        m_scope.End();
        return;
    }
    EditSelectedElementHtml(*this);
}

void CViewDesign::OnDeleteElement()
{
    if (IsHeld() || !m_designMode || !m_scope.Begin())
        return;
    HtmlElement element = SelectedElementOf(m_scope.Selection(), true);
    // One unit gives one undo step; End still closes the scope when nothing is selected.
    if (element)
        m_scope.Unit(LoadResourceString(IDS_UNDO_DELETE), [&](HtmlDocument&) { element.remove(); });
    m_scope.End();
}

void CViewDesign::OnElementProperties()
{
    if (IsHeld() || !m_designMode || !m_scope.Begin())
        return;
    const HtmlElement element = SelectedElementOf(m_scope.Selection(), true);
    if (element) {
        CElementPropertySheet sheet(this);
        // Both pages edit the same element: true gives the attributes page, false the event
        // handlers page.
        CHtmlPropertiesPPg attributes(element, true);
        CHtmlPropertiesPPg events(element, false);
        sheet.AddPage(&attributes, attributes.GetTitleId());
        sheet.AddPage(&events, events.GetTitleId());
        // The sheet is modal while the scope is open, so outside calls are refused until End.
        if (sheet.DoModal() == IDOK) {
            const QList<CHtmlPropertyGrid*> grids{attributes.GetGrid(), events.GetGrid()};
            // Applying only when some grid changed avoids an empty undo step; both grids apply
            // inside one unit, so both pages' changes undo together.
            const bool changed = std::any_of(grids.begin(), grids.end(),
                                             [](const CHtmlPropertyGrid* grid) { return grid && grid->HasChanges(); });
            if (changed) {
                m_scope.Unit(LoadResourceString(IDS_UNDO_PROPERTIES), [&](HtmlDocument&) {
                    for (CHtmlPropertyGrid* grid : grids) {
                        if (grid)
                            grid->ApplyChanges();
                    }
                });
            }
        }
    }
    m_scope.End();
}

void CViewDesign::OnPageBreak()
{
    if (IsHeld() || !m_designMode)
        return;
    // Goes through InsertHtmlAtSelection, which titles the step and replaces the selection or
    // inserts at the caret.
    InsertHtmlAtSelection(PageBreakHtml(), IDS_UNDO_PAGE_BREAK);
}

void CViewDesign::OnCreateWrapper(bool division)
{
    if (IsHeld() || !m_designMode || !m_scope.Begin())
        return;
    // Only selected text can be wrapped: anything else asks nothing.
    if (m_scope.Selection().type == 1 && SelectionHasPlace(m_scope.Selection())) {
        CIdAndClassDlg dialog(this);
        if (dialog.DoModal() == IDOK)
            ::WrapSelection(m_scope, division ? QStringLiteral("div") : QStringLiteral("span"), dialog.m_id,
                            dialog.m_class, LoadResourceString(IDS_UNDO_FORMATTING));
    }
    m_scope.End();
}

// --- The style buttons' drop-downs ---

namespace {

// A menu item that runs its command in the view.
QAction* addCommandItem(QMenu& menu, CViewDesign& view, uint32_t command, const QString& text, bool checked)
{
    QAction* action = menu.addAction(text);
    // The command is kept in the action's data, and items are checkable only when they are
    // checked.
    action->setData(command);
    action->setCheckable(checked);
    action->setChecked(checked);
    // Triggering routes the command through OnCmdMsg, the same way as the menu and toolbar
    // commands.
    QObject::connect(action, &QAction::triggered, &view,
                     [&view, command] { view.OnCmdMsg(command, CCmdTarget::Route::Execute, nullptr); });
    return action;
}

} // namespace

bool CViewDesign::BuildBlockFormatMenu(QMenu& menu)
{
    menu.clear();
    if (IsHeld() || !m_designMode)
        return false;
    // An invalid answer means the page did not reply in time, and the menu stays empty.
    const QVariant current = callBridge(QStringLiteral("window.__tsyDesign.blockFormat()"), m_snapshotTimeoutMs);
    if (!current.isValid())
        return false;
    // The reported name is upper-cased and compared exactly with each format. Item i runs
    // kFirstBlockFormatCommand + i, so the third format is the first command plus 2.
    const QString name = current.toString().toUpper();
    const QStringList& formats = DesignBlockFormats();
    for (qsizetype i = 0; i < formats.size(); ++i)
        addCommandItem(menu, *this, kFirstBlockFormatCommand + uint32_t(i), formats.at(i), formats.at(i) == name);
    return true;
}

bool CViewDesign::BuildClassMenu(QMenu& menu)
{
    menu.clear();
    if (IsHeld() || !m_designMode)
        return false;
    const HtmlElement element = GetSelectedElement(true);
    if (!element)
        return false;
    const QVariant answer = callBridge(QStringLiteral("window.__tsyDesign.selectors()"), m_snapshotTimeoutMs);
    QStringList selectors;
    // When the page gives no answer, the empty string parses as no array, so the menu is built
    // from the element's tag and class alone and still returns true.
    for (const QJsonValue& selector : QJsonDocument::fromJson(answer.toString().toUtf8()).array())
        selectors << selector.toString();
    const ClassMenu classes = ::BuildClassMenu(element.tagName(), element.className(), selectors);
    // Entry k is stored so that command 16400 + k can find the class it stands for.
    SetClassList(classes.entries);
    for (const ClassMenuItem& item : classes.items) {
        if (item.separatorBefore)
            menu.addSeparator();
        addCommandItem(menu, *this, item.command, item.text, item.checked);
    }
    return true;
}
