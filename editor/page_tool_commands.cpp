#include "editor/page_tool_commands.h"

#include "editor/design/design_page_state.h"
#include "editor/design/selection_markup.h"
#include "editor/dom_edit_dlg.h"
#include "editor/editor_ids.h"
#include "editor/htmltools/comment_rules.h"
#include "editor/htmltools/control_catalogue.h"
#include "editor/insert_control_dlg.h"
#include "editor/prop_page_cntr_dlg.h"
#include "editor/quick_edit_dlg.h"
#include "editor/view_design.h"
#include "editor/view_design_ids.h"
#include "platform/classlib/message_box.h"
#include "platform/classlib/win_app.h"
#include "platform/webview/web_host_page.h"

#include <QWebEngineScript>

#include <functional>

namespace {

// Scrolls the page to the element of the open scope's mirror.
void revealInPage(CViewDesign& view, const HtmlElement& element)
{
    const int number = DesignCaret::numberOf(view.Scope().Mirror(), element);
    if (number > 0 && view.page())
        view.page()->runJavaScript(QStringLiteral("window.__tsyDesign && window.__tsyDesign.reveal(%1);").arg(number),
                                   QWebEngineScript::ApplicationWorld);
}

// Tells the person that the page did not take a change; true when it did.
bool reportOutcome(UnitOutcome outcome)
{
    if (outcome == UnitOutcome::Applied)
        return true;
    if (outcome != UnitOutcome::NoScope)
        AfxMessageBox(IDS_DOM_CHANGE_REFUSED, MB_OK | MB_ICONEXCLAMATION);
    return false;
}

// The caret's place is inside the body and no element around it says its
// content may not be edited.
bool isEditablePlace(const HtmlElement& holder)
{
    for (HtmlElement e = holder; e; e = e.parentElement()) {
        if (e.attributeText(QStringLiteral("contenteditable")).compare(u"false", Qt::CaseInsensitive) == 0)
            return false;
        if (e.hasTag(QStringLiteral("BODY")))
            return true;
    }
    return false;
}

// The view's scope, open for one command of a page being designed: the
// caller's scope when one is open, else its own, ended with the command.
class CommandScope
{
public:
    explicit CommandScope(CViewDesign& view) : m_scope(view.Scope()), m_own(!m_scope.InScope())
    {
        m_began = view.IsDesignMode() && (!m_own || m_scope.Begin());
    }
    ~CommandScope()
    {
        if (m_own && m_began)
            m_scope.End();
    }
    IEditingScope& get() { return m_scope; }
    explicit operator bool() const { return m_began; }

private:
    IEditingScope& m_scope;
    bool m_own;
    bool m_began = false;
};

// The text edited in the quick edit dialog with the title; on OK `apply`
// puts the result into the mirror as one unit of the open scope. True when
// the page took it and `apply` did.
bool quickEditUnit(IEditingScope& scope, uint32_t titleId, const QString& text, QWidget* parent, uint32_t unitTitle,
                   const std::function<bool(const QString&)>& apply)
{
    CQuickEditDlg dialog(titleId, parent);
    dialog.m_text = text;
    if (dialog.DoModal() != IDOK)
        return false;
    const QString result = dialog.m_text;
    const auto unit = scope.Unit(LoadResourceString(unitTitle), [&](HtmlDocument&) { return apply(result); });
    return reportOutcome(unit.outcome) && unit.value.value_or(false);
}

} // namespace

bool EditSelectedElementHtml(CViewDesign& view)
{
    CommandScope command(view);
    if (!command)
        return false;
    IEditingScope& scope = command.get();
    HtmlElement element = SelectedElementOf(scope.Selection(), true);
    const QString outer = element ? element.outerHtml() : QString();
    if (outer.isEmpty())
        return false;
    return quickEditUnit(scope, IDS_QUICK_EDIT_HTML, outer, &view, IDS_UNDO_FORMATTING,
                         [&](const QString& text) { return element.setOuterHtml(text); });
}

bool EditComment(IEditingScope& scope, const HtmlElement& comment, QWidget* parent)
{
    if (!scope.InScope() || !comment)
        return false;
    // A comment node holds its text; the old COMMENT element holds it as
    // content, which is written back as it is typed.
    const bool node = comment.isComment();
    if (!node && !comment.hasTag(QStringLiteral("COMMENT")))
        return false;
    HtmlElement target = comment;
    return quickEditUnit(scope, IDS_QUICK_EDIT_COMMENT, node ? comment.textContent() : comment.innerHtml(), parent,
                         IDS_UNDO_FORMATTING, [&](const QString& text) {
                             return node ? target.setInnerText(text) : target.setInnerHtml(text);
                         });
}

bool EditCurrentComment(CViewDesign& view)
{
    // The element the context menu was opened for, found again in the
    // scope's mirror by its place in the page.
    const HtmlElement current = view.GetCurrentElement();
    if (!current || !current.hasTag(QStringLiteral("COMMENT")))
        return false;
    const int number = DesignCaret::numberOf(current.document(), current);
    CommandScope command(view);
    if (!command || number <= 0)
        return false;
    IEditingScope& scope = command.get();
    const HtmlElementList elements = scope.Mirror().allElements();
    const HtmlElement comment = number <= elements.size() ? elements.at(number - 1) : HtmlElement();
    return EditComment(scope, comment, &view);
}

bool InsertComment(CViewDesign& view)
{
    CommandScope command(view);
    if (!command)
        return false;
    IEditingScope& scope = command.get();
    // The new comment goes in where the caret is: at the start of a text
    // selection, which stays as it is.
    DesignSelection caret = scope.Selection();
    if (caret.type == 2 || !caret.startElement)
        return false;
    caret.endElement = caret.startElement;
    caret.endOffset = caret.startOffset;
    caret.control = HtmlElement();
    if (!isEditablePlace(SelectedElementOf(caret, true)))
        return false;
    return quickEditUnit(scope, IDS_QUICK_EDIT_COMMENT, QString(), &view, IDS_UNDO_INSERT, [&](const QString& text) {
        return InsertHtmlAtSelectionIn(caret, CommentMarkup(text));
    });
}

bool InsertActiveXControl(CViewDesign& view)
{
    if (!view.IsDesignMode() || view.IsHeld())
        return false;
    CWinApp* app = AfxGetApp();
    const QString profileKey = app ? app->GetSectionKey(CControlCatalogue::ProfileSection) : QString();
    if (profileKey.isEmpty())
        return false;
    CInsertControlDlg dialog(profileKey, &view);
    if (dialog.DoModal() != IDOK || dialog.GetSelectedClass().isNull())
        return false;
    const QUuid classId = dialog.GetSelectedClass();
    // Nothing here can run the control: it counts as made when its class and
    // server file are there, and its size is the default one.
    if (!CControlCatalogue::CanCreate(classId)) {
        AfxMessageBox(IDS_CONTROL_NOT_CREATED, MB_OK | MB_ICONEXCLAMATION, {CControlCatalogue::BracedId(classId)});
        return false;
    }
    return view.InsertHtmlAtSelection(CControlCatalogue::InsertMarkup(classId), IDS_UNDO_INSERT);
}

bool EditObjectProperties(CViewDesign& view)
{
    CommandScope command(view);
    if (!command)
        return false;
    IEditingScope& scope = command.get();
    const HtmlElement object = SelectedElementOf(scope.Selection(), true);
    if (!object || !object.hasTag(QStringLiteral("OBJECT")))
        return false;
    CPropPageCntrDlg dialog(object, &view);
    if (dialog.DoModal() != IDOK || !dialog.HasChanges())
        return false;
    const auto unit = scope.Unit(LoadResourceString(IDS_UNDO_PROPERTIES), [&](HtmlDocument&) {
        dialog.ApplyChanges();
        return true;
    });
    return reportOutcome(unit.outcome);
}

void RunDomExplorer(CViewDesign& view)
{
    if (!view.IsDesignMode() || view.IsHeld())
        return;
    CDomEditDlg dialog(view.Scope(), [&view](const HtmlElement& element) { revealInPage(view, element); }, &view);
    if (!dialog.OpenSession())
        return;
    dialog.DoModal();
}

void AddPageToolCommands(CViewDesign& view)
{
    const auto enableWhileDesigning = [&view](CCmdUI& ui) { ui.Enable(view.IsDesignMode() && !view.IsHeld()); };
    view.OnCommand(ID_DOM_EXPLORER, [&view] { RunDomExplorer(view); });
    view.OnUpdateCommand(ID_DOM_EXPLORER, enableWhileDesigning);
    view.OnCommand(ID_EDIT_ELEMENT_HTML, [&view] { EditSelectedElementHtml(view); });
    view.OnUpdateCommand(ID_EDIT_ELEMENT_HTML, enableWhileDesigning);
    view.OnCommand(ID_INSERT_COMMENT, [&view] { InsertComment(view); });
    view.OnUpdateCommand(ID_INSERT_COMMENT, enableWhileDesigning);
    view.OnCommand(ID_EDIT_COMMENT, [&view] { EditCurrentComment(view); });
    view.OnUpdateCommand(ID_EDIT_COMMENT, enableWhileDesigning);
    view.OnCommand(ID_INSERT_ACTIVEX, [&view] { InsertActiveXControl(view); });
    view.OnUpdateCommand(ID_INSERT_ACTIVEX, enableWhileDesigning);
    view.OnCommand(ID_OBJECT_PROPERTIES, [&view] { EditObjectProperties(view); });
    view.OnUpdateCommand(ID_OBJECT_PROPERTIES, enableWhileDesigning);
}
