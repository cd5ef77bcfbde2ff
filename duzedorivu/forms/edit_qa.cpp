#include "duzedorivu/forms/edit_qa.h"

#include "framework/xml/xml_dom.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

enum EditCommand : CommandId {
    Clear = CEditQA::kFirstEditCommand, ClearAll, Copy, Cut, Find, Paste, PasteLink, PasteSpecial, Repeat,
    Replace, SelectAll, Undo, Redo,
};

// The n-th entry (from 0) among those of the query whose "tag" is not empty.
XmlNode NthTagEntry(const XmlNode& config, const QString& query, int n)
{
    if (config.isNull() || n < 0)
        return {};
    XmlNodeList entries;
    if (WinApi::Hr::Failed(config.selectNodes(query, &entries)) || entries.isNull())
        return {};
    int seen = 0;
    for (int32_t i = 0; i < entries.length(); ++i) {
        const XmlNode entry = entries.item(i);
        if (entry.attribute(QStringLiteral("tag")).value_or(QString()).isEmpty())
            continue;
        if (seen++ == n)
            return entry;
    }
    return {};
}

} // namespace

CEditQA::CEditQA(QWidget* parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    OnCommand(Clear, [this] { textCursor().removeSelectedText(); });
    OnCommand(ClearAll, [this] {
        QTextCursor cursor(document());
        cursor.select(QTextCursor::Document);
        cursor.removeSelectedText(); // undoable, unlike clear()
    });
    OnCommand(Copy, [this] { copy(); });
    OnCommand(Cut, [this] { cut(); });
    OnCommand(Paste, [this] { paste(); });
    OnCommand(SelectAll, [this] { selectAll(); });
    OnCommand(Undo, [this] { undo(); });
    OnCommand(Redo, [this] { redo(); });
    const auto hasSelection = [this](CCmdUI& ui) { ui.Enable(textCursor().hasSelection()); };
    OnUpdateCommand(Clear, [this](CCmdUI& ui) { ui.Enable(!isReadOnly() && textCursor().hasSelection()); });
    OnUpdateCommand(ClearAll, [this](CCmdUI& ui) { ui.Enable(!isReadOnly() && !document()->isEmpty()); });
    OnUpdateCommand(Copy, hasSelection);
    OnUpdateCommand(Cut, [this](CCmdUI& ui) { ui.Enable(!isReadOnly() && textCursor().hasSelection()); });
    OnUpdateCommand(Paste, [this](CCmdUI& ui) { ui.Enable(!isReadOnly() && canPaste()); });
    OnUpdateCommand(SelectAll, [this](CCmdUI& ui) { ui.Enable(!document()->isEmpty()); });
    OnUpdateCommand(Undo, [this](CCmdUI& ui) { ui.Enable(document()->isUndoAvailable()); });
    OnUpdateCommand(Redo, [this](CCmdUI& ui) { ui.Enable(document()->isRedoAvailable()); });
    // Find, replace, repeat and the paste variants have nothing to do in a
    // plain text field: shown disabled while the field has the focus.
    for (CommandId id : {CommandId(EditCommand::Find), CommandId(PasteLink), CommandId(PasteSpecial), CommandId(Repeat),
                         CommandId(Replace)})
        OnUpdateCommand(id, [](CCmdUI& ui) { ui.Enable(false); });
}

void CEditQA::InsertTag(const QString& tag, bool withArguments)
{
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock(); // one undo step, the selection's removal included
    if (withArguments) {
        const bool hadSelection = cursor.hasSelection();
        const QString selected = cursor.selectedText().replace(QChar::ParagraphSeparator, u'\n');
        cursor.insertText(QLatin1Char('<') + tag + QLatin1Char(' ') + selected + QLatin1Char('>'));
        cursor.endEditBlock();
        if (!hadSelection)
            cursor.movePosition(QTextCursor::PreviousCharacter); // before the ">"
        setTextCursor(cursor);
        ensureCursorVisible();
    } else {
        cursor.insertText(QStringLiteral(" <") + tag + QLatin1Char('>'));
        cursor.endEditBlock();
        setTextCursor(cursor);
    }
}

void CEditQA::OnFormatTag(CommandId id, const XmlNode& config)
{
    const XmlNode entry = NthTagEntry(config, QStringLiteral("//duzedorivu/format/tag"), int(id) - int(kFirstFormatTag));
    if (entry.isNull())
        return;
    // Absent means 1; a text that is not a number counts as 0.
    const uint args = entry.attribute(QStringLiteral("args")).value_or(QStringLiteral("1")).trimmed().toUInt();
    InsertTag(entry.attribute(QStringLiteral("tag")).value_or(QString()), args != 0);
}

void CEditQA::OnInsertTag(CommandId id, const XmlNode& config)
{
    const XmlNode entry = NthTagEntry(config, QStringLiteral("//duzedorivu/tags/tag"), int(id) - int(kFirstInsertTag));
    if (!entry.isNull())
        InsertTag(entry.attribute(QStringLiteral("tag")).value_or(QString()), false);
}

bool CEditQA::GetModify() const
{
    return document()->isModified();
}

void CEditQA::SetModify(bool modified)
{
    document()->setModified(modified);
}
