#pragma once

// The text fields of the question forms: plain text with undo, the edit
// commands of the frame, and markup insertion from Duzedorivu.config's tag
// lists. Its modified flag is the document's.

#include "platform/classlib/cmd_target.h"

#include <QPlainTextEdit>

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

    explicit CEditQA(QWidget* parent = nullptr);

    // With arguments: "<tag selection>" replaces the selection; without a
    // selection the caret then stands before the ">", for the argument.
    // Without arguments: " <tag>" replaces the selection. One undo step.
    void InsertTag(const QString& tag, bool withArguments);
    // The entry of the configuration that the command names; nothing when
    // the document is null or has no such entry.
    void OnFormatTag(CommandId id, const XmlNode& config);
    void OnInsertTag(CommandId id, const XmlNode& config);

    bool GetModify() const;
    void SetModify(bool modified);
};
