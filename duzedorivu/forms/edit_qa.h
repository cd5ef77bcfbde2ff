#pragma once

// The text fields of the question forms: plain text with undo, the edit
// commands of the frame, and markup insertion from Duzedorivu.config's tag
// lists. Its modified flag is the document's.

#include "platform/classlib/cmd_target.h"

#include <QPlainTextEdit>

#include <functional>
#include <memory>

class QMenu;
class XmlNode;

class CEditQA : public QPlainTextEdit, public CCmdTarget
{
    Q_OBJECT
public:
    // The frame's edit commands, in their numeric order from 57648: clear,
    // clear all, copy, cut, find, paste, paste link, paste special, repeat,
    // replace, select all, undo, redo.
    static constexpr CommandId kFirstEditCommand = 57648;
    static constexpr CommandId kLastEditCommand = 57660;
    // Markup commands: 400 + n inserts the n-th tag of "//duzedorivu/format/tag",
    // 500 + n the n-th of "//duzedorivu/tags/tag".
    static constexpr CommandId kFirstFormatTag = 400;
    static constexpr CommandId kFirstInsertTag = 500;
    // The context menu: Edit with the Format and Symbol submenus.
    static constexpr uint32_t kContextMenu = 6;

    // Where the fields find Duzedorivu.config for their markup: the program
    // gives its configuration once loaded, a null node while it has none.
    using ConfigSource = std::function<XmlNode()>;
    static void SetConfigSource(ConfigSource source);
    static XmlNode Configuration();

    explicit CEditQA(QWidget* parent = nullptr);

    // With arguments: "<tag selection>" replaces the selection; without a
    // selection the caret then stands before the ">", for the argument.
    // Without arguments: " <tag>" replaces the selection. One undo step.
    void InsertTag(const QString& tag, bool withArguments);
    // The entry of the configuration that the command names: 400 + n and
    // 500 + n are the n-th entries with a name, as the menu numbers them.
    // Nothing when the document is null, has no such entry, or the entry
    // has no tag.
    void OnFormatTag(CommandId id, const XmlNode& config);
    void OnInsertTag(CommandId id, const XmlNode& config);

    // The context menu as it shows now: Format and Symbol filled from the
    // configuration (only their placeholder without one), each command
    // enabled by the field's state. Every action carries its command.
    std::unique_ptr<QMenu> CreateContextMenu();

    bool GetModify() const;
    void SetModify(bool modified);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
};
