/*
 * Registers the design view's table, form and viewer commands and runs each against the view's
 * editing scope. A dialog command first opens a CUndoUnitScope, then reads the element's
 * attributes into a values object and shows the modal dialog. Only on OK does it write the values
 * back through Run, so the element that was read is the one that gets changed. Structure and
 * form-field commands hand the scope to shared helpers. Message numbers from those helpers are
 * shown through showMessage, which ignores zero.
 */
#include "editor/design_table_commands.h"

#include "editor/design/selection_markup.h"
#include "editor/design/undo_unit_scope.h"
#include "editor/editor_ids.h"
#include "editor/dialogs/form_field_markup.h"
#include "editor/dialogs/table_commands.h"
#include "editor/dialogs/table_dialog_ids.h"
#include "editor/dialogs/table_templates.h"
#include "editor/dialogs/ui/edit_select_dlg.h"
#include "editor/dialogs/ui/insert_viewer_dlg.h"
#include "editor/dialogs/ui/table_insert_dlg.h"
#include "editor/dialogs/ui/table_properties_dlg.h"
#include "editor/dialogs/unique_element_id.h"
#include "editor/page_dialog_data.h"
#include "editor/project_url.h"
#include "editor/the_app.h"
#include "editor/the_doc.h"
#include "editor/view_design.h"
#include "framework/html/html_helpers.h"
#include "model/course/templates.h"
#include "platform/classlib/message_box.h"

#include <stdexcept>

namespace {

TableBrowseFunction projectBrowse(QWidget* parent)
{
    // Binds the parent widget into the TableBrowseFunction that the properties and viewer dialogs
    // take.
    return [parent](QString& path, uint32_t filterId) { return BrowseProjectFile(path, filterId, parent); };
}

void showMessage(uint32_t message)
{
    // Zero means no message, so a caller can pass a helper's result straight through.
    if (message)
        AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

CDesignTableCommands::CDesignTableCommands(CViewDesign& view)
    : m_view(view)
{
    // One enable rule shared by most commands: enabled only in design mode and only while the view
    // is not held.
    auto enabled = [this](CCmdUI& ui) { ui.Enable(m_view.IsDesignMode() && !m_view.IsHeld()); };
    m_view.OnCommand(ID_INSERT_TABLE, [this] { OnInsertTable(); });
    m_view.OnCommand(ID_TABLE_PROPERTIES, [this] { OnTableProperties(); });
    m_view.OnCommand(ID_ROW_PROPERTIES, [this] { OnRowProperties(); });
    m_view.OnCommand(ID_CELL_PROPERTIES, [this] { OnCellProperties(); });
    // Each id from ID_INSERT_ROW_ABOVE to ID_TABLE_TO_TEXT reaches OnTableStructure with its own
    // id.
    m_view.OnCommandRange(ID_INSERT_ROW_ABOVE, ID_TABLE_TO_TEXT, [this](uint32_t id) { OnTableStructure(id); });
    m_view.OnCommandRange(ID_INSERT_TEXT_FIELD, ID_INSERT_BUTTON, [this](uint32_t id) { OnFormField(id); });
    m_view.OnCommand(ID_INSERT_FORM, [this] { OnInsertForm(); });
    m_view.OnCommand(ID_INSERT_PICTVIEW, [this] { OnInsertViewer(ID_INSERT_PICTVIEW); });
    m_view.OnCommand(ID_INSERT_DIVORIVED, [this] { OnInsertViewer(ID_INSERT_DIVORIVED); });
    m_view.OnCommand(ID_OPEN_IN_GRIDWRIGHT, [this] { OnOpenInGridwright(); });
    for (const uint32_t id : {ID_INSERT_TABLE, ID_TABLE_PROPERTIES, ID_ROW_PROPERTIES, ID_CELL_PROPERTIES,
                              ID_INSERT_PICTVIEW, ID_INSERT_DIVORIVED, ID_OPEN_IN_GRIDWRIGHT})
        m_view.OnUpdateCommand(id, enabled);
    m_view.OnUpdateCommandRange(ID_INSERT_ROW_ABOVE, ID_TABLE_TO_TEXT, enabled);
    // Form fields and the Form command also need the last reported selection to be outside a form
    // control.
    m_view.OnUpdateCommandRange(ID_INSERT_TEXT_FIELD, ID_INSERT_BUTTON, [this](CCmdUI& ui) { updateFormField(ui); });
    m_view.OnUpdateCommand(ID_INSERT_FORM, [this](CCmdUI& ui) { updateFormField(ui); });
}

QString CDesignTableCommands::pageFolder() const
{
    const CTheApp* app = GetTheApp();
    const CTheDoc* document = app ? app->GetTheDoc() : nullptr;
    return document ? document->GetCurrentPageFolder() : QString();
}

HtmlElement CDesignTableCommands::GetCurrentTableCell()
{
    IEditingScope& scope = m_view.Scope();
    // Joins a scope the caller already holds, and ends only a scope opened here, so a caller's
    // scope stays open for the change that follows.
    const bool own = !scope.InScope();
    // If no scope can be opened, the result is no cell and no message.
    if (own && !scope.Begin())
        return {};
    const TableCellLookup lookup = FindCurrentTableCell(scope.Selection());
    if (own)
        scope.End();
    // The message is shown after a scope opened here has ended, so that scope is not held while
    // the message box is open.
    showMessage(lookup.message);
    return lookup.cell;
}

QString CDesignTableCommands::CreateUniqueId(const QString& prefix)
{
    IEditingScope& scope = m_view.Scope();
    // Inside a scope, the id is checked against the mirror the change will be made on; otherwise
    // it is checked against the page the editing scope currently shows.
    if (scope.InScope())
        return ::CreateUniqueId(scope.Mirror(), prefix);
    return ::CreateUniqueId(m_view.EditingScope().CurrentPage(), prefix);
}

void CDesignTableCommands::OnInsertTable()
{
    CTheApp* app = GetTheApp();
    if (!app)
        return;
    CTemplates& templates = app->GetTemplates();
    // Templates are loaded on first use; a failed load ends the command with a message.
    if (!templates.IsLoaded() && !templates.Load()) {
        AfxMessageBox(IDS_TEMPLATES_INVALID, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    InsertTable(CTableTemplates(templates.Document()));
}

bool CDesignTableCommands::InsertTable(const CTableTemplates& templates)
{
    CTableInsertDlg dialog(templates, &m_view);
    if (dialog.DoModal() != IDOK)
        return false;
    QString html;
    try {
        // A std::invalid_argument from BuildHtml ends the command with the templates message, and
        // nothing is inserted.
        html = templates.BuildHtml(dialog.m_templateIndex, dialog.m_columns, dialog.m_rows);
    } catch (const std::invalid_argument&) {
        AfxMessageBox(IDS_TEMPLATES_INVALID, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return m_view.InsertHtmlAtSelection(html, IDS_UNDO_INSERT_TABLE);
}

void CDesignTableCommands::OnTableProperties()
{
    // The scope is opened before the table is looked up, so the table read for the dialog is the
    // one the change is applied to.
    CUndoUnitScope undo(m_view.Scope(), LoadResourceString(IDS_UNDO_TABLE_PROPERTIES));
    if (!undo.IsOpen())
        return;
    const HtmlElement table =
        HtmlFindAncestorByTag(SelectedElementOf(undo.Selection(), true), QStringLiteral("TABLE"));
    if (!table) {
        showMessage(IDS_NOT_IN_TABLE);
        return;
    }
    CTableAttributes attributes;
    attributes.Read(table);
    CTablePropertiesDlg dialog(attributes, projectBrowse(&m_view), &m_view);
    if (dialog.DoModal() != IDOK)
        return;
    // Cancel returned above, so the scope ends with no step; on OK the values are applied to the
    // table handle read earlier.
    undo.Run([&](HtmlDocument&) { attributes.Apply(table); });
}

void CDesignTableCommands::OnCellProperties()
{
    CUndoUnitScope undo(m_view.Scope(), LoadResourceString(IDS_UNDO_CELL_PROPERTIES));
    if (!undo.IsOpen())
        return;
    // GetCurrentTableCell joins the scope opened above rather than opening its own, and shows any
    // message itself.
    const HtmlElement cell = GetCurrentTableCell();
    if (!cell)
        return;
    CCellAttributes attributes;
    attributes.Read(cell);
    CCellPropertiesDlg dialog(attributes, projectBrowse(&m_view), &m_view);
    if (dialog.DoModal() != IDOK)
        return;
    // dialog.m_applyTo is passed on to ApplyCellProperties together with the values and the cell.
    undo.Run([&](HtmlDocument&) { ApplyCellProperties(attributes, cell, dialog.m_applyTo); });
}

void CDesignTableCommands::OnRowProperties()
{
    CUndoUnitScope undo(m_view.Scope(), LoadResourceString(IDS_UNDO_CELL_PROPERTIES));
    if (!undo.IsOpen())
        return;
    // The row is found from the current cell; without a row the command ends with no step.
    const HtmlElement row = HtmlGetParentRow(GetCurrentTableCell());
    if (!row)
        return;
    CRowAttributes attributes;
    attributes.Read(row);
    CRowPropertiesDlg dialog(attributes, &m_view);
    if (dialog.DoModal() != IDOK)
        return;
    undo.Run([&](HtmlDocument&) { ApplyRowProperties(attributes, row, dialog.m_applyTo); });
}

void CDesignTableCommands::OnTableStructure(uint32_t command)
{
    // A command with no title id is ignored.
    const uint32_t title = TableStructureTitleId(command);
    if (!title)
        return;
    // Only the message of the helper's result is used here; zero shows nothing.
    showMessage(RunTableStructureCommand(m_view.Scope(), command, LoadResourceString(title)).message);
}

void CDesignTableCommands::updateFormField(CCmdUI& ui)
{
    // The enabled state follows the selection the page last reported; the
    // command itself checks the selection it runs on again.
    ui.Enable(m_view.IsDesignMode() && !m_view.IsHeld() && !m_view.SelectionInFormControl());
}

void CDesignTableCommands::OnFormField(uint32_t command)
{
    // InsertFormField checks the selection again inside its own scope, because the enabled state
    // may rest on an older report.
    InsertFormField(m_view.Scope(), command, LoadResourceString(IDS_UNDO_INSERT));
}

void CDesignTableCommands::OnInsertForm()
{
    m_view.InsertHtmlAtSelection(FormHtml(), 0);
}

void CDesignTableCommands::OnInsertViewer(uint32_t command)
{
    const bool pictView = command == ID_INSERT_PICTVIEW;
    CUndoUnitScope undo(m_view.Scope(), LoadResourceString(IDS_UNDO_INSERT));
    if (!undo.IsOpen())
        return;
    // Read inside the scope, this value sets the dialog's iframe mode and, for PictView, whether
    // its page is ensured.
    const bool iframe = PageWantsViewerFrames(undo.Mirror());
    std::unique_ptr<CInsertViewerDlg> dialog;
    if (pictView)
        dialog = std::make_unique<CInsertPictViewDlg>(iframe, projectBrowse(&m_view), &m_view);
    else
        dialog = std::make_unique<CInsertDivorIvedDlg>(iframe, projectBrowse(&m_view), &m_view);
    if (dialog->DoModal() != IDOK)
        return;
    const ViewerInsertValues& values = dialog->m_values;
    const QString folder = pageFolder();
    QString address = values.file;
    // An empty file skips the conversion; a file that MakeProjectRelativeUrl rejects ends the
    // command with no step.
    if (!address.isEmpty() && !MakeProjectRelativeUrl(address, folder, QStringLiteral("images")))
        return;
    // The PictView page is ensured only for a framed PictView in a page that has a folder.
    if (pictView && iframe && !folder.isEmpty()) {
        if (CTheApp* app = GetTheApp())
            EnsurePictViewPage(app->GetTemplates(), folder);
    }
    // The id is made on the mirror inside the scope, so it is unique in the page the markup goes
    // into; the prefix is "pict" for PictView and "table" for DivorIved.
    const QString id = ::CreateUniqueId(undo.Mirror(), QLatin1String(pictView ? "pict" : "table"));
    const QString html = pictView ? PictViewHtml(values, id, address) : DivorIvedHtml(values, id, address);
    // InsertHtmlAtSelection gets the scope this object still holds, with the same title.
    InsertHtmlAtSelection(m_view.Scope(), html, undo.Title());
}

void CDesignTableCommands::OnOpenInGridwright()
{
    // The element the context menu was opened on, else the selected one.
    HtmlElement element = m_view.GetCurrentElement();
    if (!element)
        element = m_view.GetSelectedElement(false);
    OpenTableViewInGridwright(element, pageFolder());
}

void CDesignTableCommands::EditSelectElement(HtmlElement element)
{
    // Only a SELECT is edited; any other element returns before a scope is opened.
    if (element.tagName() != u"SELECT")
        return;
    CUndoUnitScope undo(m_view.Scope(), LoadResourceString(IDS_UNDO_EDIT_LIST));
    if (!undo.IsOpen())
        return;
    // A handle from outside the scope names the same element of the mirror
    // by its place; take the mirror's.
    HtmlElement select = element.document() == undo.Mirror() ? element : HtmlElement();
    // When the given element is not of the mirror, the selected element is used instead, but only
    // if it is a SELECT.
    if (!select) {
        const HtmlElement selected = SelectedElementOf(undo.Selection(), false);
        select = selected.tagName() == u"SELECT" ? selected : HtmlElement();
    }
    if (!select)
        return;
    CSelectElementData data;
    const CSelectElementData::ReadResult read = data.Read(select);
    // Groups are reported with a message; any result other than Ok ends the command, and other
    // failures show nothing.
    if (read == CSelectElementData::ReadResult::HasGroups)
        showMessage(IDS_SELECT_HAS_GROUPS);
    if (read != CSelectElementData::ReadResult::Ok)
        return;
    CEditSelectDlg dialog(data, &m_view);
    if (dialog.DoModal() != IDOK)
        return;
    undo.Run([&](HtmlDocument&) { data.Apply(select); });
}
