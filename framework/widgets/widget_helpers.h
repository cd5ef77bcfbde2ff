#pragma once

#include <QChar>

class QComboBox;
class QLineEdit;

// Empties the combo box and adds the fields of the delimited string resource
// (none for id 0), in order.
void FillComboBox(QComboBox* comboBox, unsigned stringId, QChar delimiter);

// Inserts the macro with the number (CommandMacros::Name) at the end of the
// edit field's selection (the selected text stays), puts the caret after it
// and gives the field the focus.
void InsertMacroAtCaret(QLineEdit* edit, int macroNumber);
