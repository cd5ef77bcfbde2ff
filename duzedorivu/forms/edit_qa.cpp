/*
 * Implements the plain-text field of the question forms as a command target. The constructor
 * registers a handler and an enable rule for each frame edit command, plus two command ranges that
 * insert markup tags read from the configuration when they run. The context menu is rebuilt from a
 * menu resource on every right-click. Its Format and Symbol submenus are filled from the same
 * configuration queries, each action is enabled through the field's own update handlers, and the
 * chosen command is routed back through OnCmdMsg. Every field shares a single configuration
 * source.
 */
#include "duzedorivu/forms/edit_qa.h"

#include "duzedorivu/forms/form_rules.h"

#include "framework/widgets/clipboard.h"
#include "framework/xml/xml_dom.h"
#include "platform/classlib/menu_items.h"
#include "platform/resources/resource_lookup.h"

#include <QContextMenuEvent>
#include <QMenu>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

enum EditCommand : CommandId {
    // Each enumerator's position fixes its command id, so inserting or reordering one shifts every
    // id that follows.
    Clear = CEditQA::kFirstEditCommand, ClearAll, Copy, Cut, Find, Paste, PasteLink, PasteSpecial, Repeat,
    Replace, SelectAll, Undo, Redo,
};

const QString kFormatQuery = QStringLiteral("//duzedorivu/format/tag");
const QString kSymbolQuery = QStringLiteral("//duzedorivu/tags/tag");

CEditQA::ConfigSource& configSource()
{
    // All fields share this one source, so replacing it changes what every field reads next.
    static CEditQA::ConfigSource source;
    return source;
}

// The submenu's entries from the configuration; the placeholder goes once
// there are any.
void fillMarkupMenu(QMenu* menu, const QList<CMarkupEntry>& entries, CommandId first)
{
    if (!menu || entries.isEmpty())
        return;
    // The submenu's existing actions are captured before anything is added, so only the first of
    // them is removed afterwards.
    const QList<QAction*> placeholder = menu->actions();
    CommandId next = first;
    for (const CMarkupEntry& entry : entries) {
        if (entry.IsSeparator()) {
            menu->addSeparator();
            continue;
        }
        // Separators take no command number. Example: for entries A, separator, B with first 400,
        // A carries 400 and B carries 401.
        menu->addAction(entry.name)->setData(next++);
    }
    if (!placeholder.isEmpty())
        menu->removeAction(placeholder.first());
}

// Every command of the menu, submenus included, updated against the field.
void updateActions(QMenu* menu, CCmdTarget& target)
{
    for (QAction* action : menu->actions()) {
        if (QMenu* sub = action->menu()) {
            updateActions(sub, target);
            continue;
        }
        if (action->isSeparator())
            continue;
        CCmdUI ui(CommandId(action->data().toUInt()));
        UpdateCommandState(target, ui);
        action->setEnabled(ui.enabled());
    }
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
    OnUpdateCommand(Paste, [this](CCmdUI& ui) {
        QString text;
        ui.Enable(!isReadOnly() && CClipboard(this).GetText(text));
    });
    OnUpdateCommand(SelectAll, [this](CCmdUI& ui) { ui.Enable(!document()->isEmpty()); });
    OnUpdateCommand(Undo, [this](CCmdUI& ui) { ui.Enable(document()->isUndoAvailable()); });
    OnUpdateCommand(Redo, [this](CCmdUI& ui) { ui.Enable(document()->isRedoAvailable()); });
    // Find, replace, repeat and the paste variants have nothing to do in a
    // plain text field: shown disabled while the field has the focus.
    for (CommandId id : {CommandId(EditCommand::Find), CommandId(PasteLink), CommandId(PasteSpecial), CommandId(Repeat),
                         CommandId(Replace)})
        OnUpdateCommand(id, [](CCmdUI& ui) { ui.Enable(false); });
    // Each of the 100 ids from 400, and the 100 from 500, reads the configuration when the command
    // runs, so a configuration loaded later is used without rebuilding anything.
    OnCommandRange(kFirstFormatTag, kFirstFormatTag + 99, [this](CommandId id) { OnFormatTag(id, Configuration()); });
    OnCommandRange(kFirstInsertTag, kFirstInsertTag + 99, [this](CommandId id) { OnInsertTag(id, Configuration()); });
}

void CEditQA::SetConfigSource(ConfigSource source)
{
    configSource() = std::move(source);
}

XmlNode CEditQA::Configuration()
{
    // Without a source this returns a null node. The submenus then keep only their placeholders,
    // and the tag commands do nothing.
    return configSource() ? configSource()() : XmlNode();
}

void CEditQA::InsertTag(const QString& tag, bool withArguments)
{
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock(); // one undo step, the selection's removal included
    if (withArguments) {
        const bool hadSelection = cursor.hasSelection();
        // QTextCursor reports line breaks in a selection as paragraph separators, and they are
        // turned back into newlines inside the tag.
        const QString selected = cursor.selectedText().replace(QChar::ParagraphSeparator, u'\n');
        // Example: tag "b" with selection "hi" becomes "<b hi>". With no selection it becomes "<b
        // >", and the caret steps back one character to sit before ">".
        cursor.insertText(QLatin1Char('<') + tag + QLatin1Char(' ') + selected + QLatin1Char('>'));
        cursor.endEditBlock();
        if (!hadSelection)
            cursor.movePosition(QTextCursor::PreviousCharacter); // before the ">"
        setTextCursor(cursor);
        ensureCursorVisible();
    } else {
        // Example: tag "br" inserts " <br>", leading space included.
        cursor.insertText(QStringLiteral(" <") + tag + QLatin1Char('>'));
        cursor.endEditBlock();
        setTextCursor(cursor);
    }
}

void CEditQA::OnFormatTag(CommandId id, const XmlNode& config)
{
    const QList<CMarkupEntry> entries = ReadMarkupEntries(config, kFormatQuery);
    // Command 402 picks entry 2 of the format list, counted the way NthNamedEntry counts.
    const CMarkupEntry* entry = NthNamedEntry(entries, int(id) - int(kFirstFormatTag));
    if (entry && !entry->tag.isEmpty())
        InsertTag(entry->tag, entry->args != 0);
}

void CEditQA::OnInsertTag(CommandId id, const XmlNode& config)
{
    const QList<CMarkupEntry> entries = ReadMarkupEntries(config, kSymbolQuery);
    const CMarkupEntry* entry = NthNamedEntry(entries, int(id) - int(kFirstInsertTag));
    if (entry && !entry->tag.isEmpty())
        InsertTag(entry->tag, false);
}

std::unique_ptr<QMenu> CEditQA::CreateContextMenu()
{
    auto menu = std::make_unique<QMenu>(this);
    const auto resource = Resources::ResourceLookup::current().menu(kContextMenu);
    if (!resource || resource->items.isEmpty())
        return menu;
    AddMenuItems(menu.get(), resource->items.first().children, [](QMenu* into, const Resources::MenuItem& item) {
        into->addAction(item.label())->setData(item.id);
    });
    // Submenu 0 is Format, submenu 1 Symbol; one list each, read once.
    QList<QMenu*> submenus;
    for (QAction* action : menu->actions()) {
        if (action->menu())
            submenus.append(action->menu());
    }
    const XmlNode config = Configuration();
    // Without a configuration the submenus keep only what the resource put in them.
    if (!config.isNull()) {
        fillMarkupMenu(submenus.value(0), ReadMarkupEntries(config, kFormatQuery), kFirstFormatTag);
        fillMarkupMenu(submenus.value(1), ReadMarkupEntries(config, kSymbolQuery), kFirstInsertTag);
    }
    updateActions(menu.get(), *this);
    return menu;
}

void CEditQA::contextMenuEvent(QContextMenuEvent* event)
{
    const std::unique_ptr<QMenu> menu = CreateContextMenu();
    QAction* chosen = menu->exec(event->globalPos());
    // Dismissing the menu returns null and runs nothing. A chosen command goes through the same
    // routing as the frame's commands.
    if (chosen && !chosen->menu() && !chosen->isSeparator())
        OnCmdMsg(CommandId(chosen->data().toUInt()), Route::Execute, nullptr);
}

bool CEditQA::GetModify() const
{
    return document()->isModified();
}

void CEditQA::SetModify(bool modified)
{
    document()->setModified(modified);
}
