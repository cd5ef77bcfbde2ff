/*
 * Helpers for two form widgets: one refills a combo box with the fields of a delimited string
 * resource, the other inserts a command macro's name into a line edit.
 */
#include "framework/widgets/widget_helpers.h"

#include "framework/core/command_macros.h"
#include "framework/core/line_parser.h"

#include <QComboBox>
#include <QLineEdit>

void FillComboBox(QComboBox* comboBox, unsigned stringId, QChar delimiter)
{
    if (!comboBox)
        return;
    const CLineParser fields = stringId ? CLineParser::FromResource(stringId, delimiter) : CLineParser();
    comboBox->clear();
    comboBox->addItems(fields);
}

void InsertMacroAtCaret(QLineEdit* edit, int macroNumber)
{
    const QString macro = CommandMacros::Name(macroNumber);
    if (!edit || macro.isEmpty())
        return;
    // The insertion point is the end of the selection when there is one, otherwise the caret; the
    // selected text itself is left in place.
    const qsizetype end = edit->hasSelectedText() ? edit->selectionEnd() : edit->cursorPosition();
    QString text = edit->text();
    text.insert(end, macro);
    edit->setText(text);
    edit->setCursorPosition(static_cast<int>(end + macro.size()));
    edit->setFocus();
}
