#pragma once

// The design view's command map as data: what each command of the Design
// menu, the design toolbar and the accelerators does in the editing engine.

#include <QString>
#include <QStringList>

#include <cstdint>

enum class DesignCommandKind {
    HostAction,   // one of the view's own engine actions (cut, copy, paste, select all)
    ExecCommand,  // document.execCommand(name, false, argument) in the page
    InsertHtml,   // the argument's markup at the caret (execCommand "insertHTML")
    FormatBlock,  // document.execCommand("formatBlock", false, "<tag>")
    Undo,         // our own undo stack
    Redo,
    Dialog,       // a dialog of ours (find, replace, font, hyperlink)
    NoOp,         // the engine has nothing for it: stays enabled, does nothing
};

enum class DesignHostAction { None, Cut, Copy, Paste, SelectAll };
enum class DesignDialog { None, Find, Replace, Font, Hyperlink };

struct DesignCommand
{
    uint32_t id = 0;
    DesignCommandKind kind = DesignCommandKind::NoOp;
    QString name;     // execCommand name
    QString argument; // its argument, the markup to insert or the block tag
    bool checkBox = false; // the update step checks it while queryCommandState is true
    DesignHostAction action = DesignHostAction::None;
    DesignDialog dialog = DesignDialog::None;
    // Whether the update step asks the engine (queryCommandEnabled) for the
    // enabled state; else the command is always enabled.
    bool updateFromEngine = false;
    // The change inserts something (its undo step is titled so), rather than
    // formatting what is there.
    bool insertion = false;
};

// The command for an id of the map, the engine ranges 2150-2159 and
// 2168-2191, 32943 and the block formats 16200-16399; none (id 0) for
// every other id. A block format beyond the list is a no-op.
DesignCommand FindDesignCommand(uint32_t id);

// The block formats the drop-down offers, in order (upper-case tag names).
const QStringList& DesignBlockFormats();
inline constexpr uint32_t kFirstBlockFormatCommand = 16200;
inline constexpr uint32_t kLastBlockFormatCommand = 16399;
inline constexpr uint32_t kFirstClassFormatCommand = 16400;
inline constexpr uint32_t kLastClassFormatCommand = 16599;
