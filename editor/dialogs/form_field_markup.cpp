/*
 * Maps each Form menu command to an id prefix and markup through a fixed table. The field is
 * inserted at the selection inside one undo unit. It is refused when the selection has no place or
 * lies in a form control. That check runs inside the scope, so the check and the insert see the
 * same page.
 */
#include "editor/dialogs/form_field_markup.h"

#include "editor/design/selection_markup.h"
#include "editor/design/undo_unit_scope.h"
#include "editor/dialogs/table_dialog_ids.h"
#include "editor/dialogs/unique_element_id.h"

namespace {

struct FormField
{
    uint32_t command;
    const char* prefix;
    const char* markup; // "%1": the id
};

// Several commands share a prefix ("opt", "select"); the unique id keeps their elements distinct.
constexpr FormField kFormFields[] = {
    {ID_INSERT_TEXT_FIELD, "txt", "<input type=\"text\" id=\"%1\">"},
    {ID_INSERT_TEXT_AREA, "txta", "<textarea id=\"%1\"></textarea>"},
    {ID_INSERT_CHECKBOX, "opt", "<input type=\"checkbox\" id=\"%1\">"},
    {ID_INSERT_RADIO, "opt", "<input type=\"radio\" id=\"%1\">"},
    {ID_INSERT_DROPDOWN, "select", "<select id=\"%1\"></select>"},
    {ID_INSERT_LISTBOX, "select", "<select id=\"%1\" size=\"3\"></select>"},
    {ID_INSERT_BUTTON, "btn", "<input type=\"button\" id=\"%1\">"},
};

const FormField* findField(uint32_t command)
{
    for (const FormField& field : kFormFields) {
        if (field.command == command)
            return &field;
    }
    return nullptr;
}

bool isFormControl(const HtmlElement& element)
{
    const QString tag = element.tagName();
    return tag == u"INPUT" || tag == u"TEXTAREA" || tag == u"SELECT" || tag == u"OPTION" || tag == u"OPTGROUP" ||
           tag == u"BUTTON";
}

bool insideFormControl(HtmlElement element)
{
    // Walks from the element through its ancestors; an empty element ends the walk at once and
    // counts as outside.
    for (; element; element = element.parentElement()) {
        if (isFormControl(element))
            return true;
    }
    return false;
}

} // namespace

QString FormFieldIdPrefix(uint32_t command)
{
    const FormField* field = findField(command);
    return field ? QString::fromLatin1(field->prefix) : QString();
}

QString FormFieldHtml(uint32_t command, const QString& id)
{
    const FormField* field = findField(command);
    // The id is escaped for the attribute; e.g. ID_INSERT_TEXT_FIELD with id "txt1" gives <input
    // type="text" id="txt1">.
    return field ? QString::fromLatin1(field->markup).arg(id.toHtmlEscaped()) : QString();
}

QString FormHtml()
{
    return QStringLiteral("<form><p>...</p></form>");
}

bool CanInsertFormField(const DesignSelection& selection)
{
    if (!SelectionHasPlace(selection))
        return false;
    // For selection type 2, the control itself is not checked, only its ancestors from its parent
    // up; for any other type, both ends of the range must lie outside form controls.
    if (selection.type == 2)
        return !insideFormControl(selection.control.parentElement());
    return !insideFormControl(selection.startElement) && !insideFormControl(selection.endElement);
}

bool InsertFormField(IEditingScope& scope, uint32_t command, const QString& title)
{
    // An unknown command returns false before any scope is opened.
    if (!findField(command))
        return false;
    CUndoUnitScope undo(scope, title);
    if (!undo.IsOpen() || !CanInsertFormField(undo.Selection()))
        return false;
    const QString id = CreateUniqueId(undo.Mirror(), FormFieldIdPrefix(command));
    // The insert uses the caller's scope, which the undo object has joined or opened, together
    // with the undo object's title.
    return InsertHtmlAtSelection(scope, FormFieldHtml(command, id), undo.Title());
}
