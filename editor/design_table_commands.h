#pragma once

// The design view's table, form-field and viewer commands: Insert Table and
// the table, row and cell properties with their dialogs, the table structure
// commands, the Form menu's fields, the list box dialog on a SELECT, the
// PictView and DivorIved viewers and Gridwright on a table view. Each works
// through the view's editing scope; a dialog reads the page first and OK
// writes it as one titled undo step, Cancel writes nothing.

#include "platform/html/html_dom.h"

#include <QString>

#include <cstdint>

class CCmdUI;
class CTableTemplates;
class CViewDesign;

class CDesignTableCommands
{
public:
    // Registers the commands on the view.
    explicit CDesignTableCommands(CViewDesign& view);

    // The cell a table command works on, in the view's scope (one is opened
    // for the call when none is); none, with message 515 or 516 shown, when
    // the selection names no single cell.
    HtmlElement GetCurrentTableCell();
    // An id with the prefix that no element of the page uses.
    QString CreateUniqueId(const QString& prefix);
    // The list box dialog on a SELECT of the page (nothing for another
    // element); OK writes its values back as one step.
    void EditSelectElement(HtmlElement element);

    void OnInsertTable();
    // Insert Table with the templates given: the dialog, then the table in
    // place of the selection as one step; true when the page took it.
    bool InsertTable(const CTableTemplates& templates);
    void OnTableProperties();
    void OnRowProperties();
    void OnCellProperties();
    void OnTableStructure(uint32_t command);
    void OnFormField(uint32_t command);
    void OnInsertForm();
    void OnInsertViewer(uint32_t command);
    void OnOpenInGridwright();

private:
    void updateFormField(CCmdUI& ui);
    QString pageFolder() const;

    CViewDesign& m_view;
};
