#pragma once

// The form fields the design view's Form menu puts at the caret: each field's
// markup with a new id, and where a field may go.

#include "editor/design/editing_scope.h"

#include <QString>

#include <cstdint>

// The id prefix of a form field command (2161 to 2167); empty for others.
QString FormFieldIdPrefix(uint32_t command);
// The field's markup with the id; empty for a number that is no field.
QString FormFieldHtml(uint32_t command, const QString& id);
// The markup of the Form command (2210).
QString FormHtml();

// Whether a field can go where the selection is: a place exists and it is
// not inside a form control (a field in a text area or a list is lost).
bool CanInsertFormField(const DesignSelection& selection);

// The field of the command at the selection, with an id no element of the
// page has, as one unit titled with the title given; true when applied.
bool InsertFormField(IEditingScope& scope, uint32_t command, const QString& title);
