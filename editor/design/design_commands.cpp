/*
 * Turns a command id into a DesignCommand record through small builders for execCommand calls,
 * view actions, dialogs, markup insertion and bare kinds. FindDesignCommand tries the engine
 * ranges first, then the block-format range, then a fixed table. An id in none of these yields a
 * default record: id 0 and kind NoOp. Only the exec, host-action and block-format builders set
 * updateFromEngine, so dialogs, undo, redo and markup insertion stay enabled. Every engine-range
 * command is also forced to stay enabled.
 */
#include "editor/design/design_commands.h"

namespace {

using K = DesignCommandKind;

// Each execCommand record asks the engine for its enabled state; checkBox is passed only for
// toggles such as bold, lists and justification.
DesignCommand exec(uint32_t id, const char* name, bool checkBox = false)
{
    DesignCommand command;
    command.id = id;
    command.kind = K::ExecCommand;
    command.name = QString::fromLatin1(name);
    command.checkBox = checkBox;
    command.updateFromEngine = true;
    return command;
}

DesignCommand hostAction(uint32_t id, DesignHostAction action)
{
    DesignCommand command;
    command.id = id;
    command.kind = K::HostAction;
    command.action = action;
    command.updateFromEngine = true;
    return command;
}

DesignCommand dialog(uint32_t id, DesignDialog which)
{
    DesignCommand command;
    command.id = id;
    command.kind = K::Dialog;
    command.dialog = which;
    return command;
}

// Flagged as an insertion for its undo title; unlike exec, it leaves updateFromEngine false.
DesignCommand insertHtml(uint32_t id, const char* markup)
{
    DesignCommand command;
    command.id = id;
    command.kind = K::InsertHtml;
    command.name = QStringLiteral("insertHTML");
    command.argument = QString::fromLatin1(markup);
    command.insertion = true;
    return command;
}

// Sets only the id and kind; every other field keeps its default.
DesignCommand simple(uint32_t id, DesignCommandKind kind)
{
    DesignCommand command;
    command.id = id;
    command.kind = kind;
    return command;
}

DesignCommand mapped(uint32_t id)
{
    switch (id) {
    case 57651: return hostAction(id, DesignHostAction::Cut);
    case 57650: return hostAction(id, DesignHostAction::Copy);
    case 57653: return hostAction(id, DesignHostAction::Paste);
    case 57658: return hostAction(id, DesignHostAction::SelectAll);
    case 57659: return simple(id, K::Undo);
    case 57660: return simple(id, K::Redo);
    case 57652: return dialog(id, DesignDialog::Find);
    case 57657: return dialog(id, DesignDialog::Replace);
    case 32822: return dialog(id, DesignDialog::Font);
    case 32806: return dialog(id, DesignDialog::Hyperlink);
    case 32835: return exec(id, "indent");
    case 32834: return exec(id, "outdent");
    case 32808: return exec(id, "bold", true);
    case 32825: return exec(id, "italic", true);
    case 32826: return exec(id, "underline", true);
    case 32828: return exec(id, "subscript", true);
    case 32827: return exec(id, "superscript", true);
    case 32833: return exec(id, "insertUnorderedList", true);
    case 32937: return exec(id, "insertOrderedList", true);
    case 32831: return exec(id, "justifyLeft", true);
    case 32807: return exec(id, "justifyCenter", true);
    case 32832: return exec(id, "justifyRight", true);
    case 32943: return exec(id, "removeFormat");
    default: break;
    }
    // An id missing from the table gets the default record, id 0 and NoOp, which callers can tell
    // apart from a NoOp that has an id.
    return {};
}

// The engine range: the command number is the engine command. Those with no
// counterpart in the engine stay in the menus and do nothing.
DesignCommand engineRange(uint32_t id)
{
    DesignCommand command;
    switch (id) {
    // exec leaves insertion false, so these two engine insertions are flagged by hand.
    case 2150: command = exec(id, "insertHorizontalRule"); command.insertion = true; break;
    case 2151: command = insertHtml(id, "<br>"); break;
    case 2152: command = insertHtml(id, "<br clear=\"left\">"); break;
    case 2153: command = insertHtml(id, "<br clear=\"right\">"); break;
    case 2154: command = insertHtml(id, "<br clear=\"all\">"); break;
    case 2180: command = exec(id, "insertParagraph"); command.insertion = true; break;
    case 2186: command = exec(id, "indent"); break;
    case 2187: command = exec(id, "outdent"); break;
    // Any other id of the engine ranges, such as 2155 or 2170, becomes a NoOp that keeps its id.
    default: command = simple(id, K::NoOp); break;
    }
    // These commands have no update step: always enabled.
    command.updateFromEngine = false;
    return command;
}

} // namespace

const QStringList& DesignBlockFormats()
{
    // The order matters: a block-format command's offset from kFirstBlockFormatCommand indexes
    // this list.
    static const QStringList formats{QStringLiteral("P"),   QStringLiteral("H1"),      QStringLiteral("H2"),
                                     QStringLiteral("H3"),  QStringLiteral("H4"),      QStringLiteral("H5"),
                                     QStringLiteral("H6"),  QStringLiteral("PRE"),     QStringLiteral("ADDRESS"),
                                     QStringLiteral("DIV")};
    return formats;
}

DesignCommand FindDesignCommand(uint32_t id)
{
    if ((id >= 2150 && id <= 2159) || (id >= 2168 && id <= 2191))
        return engineRange(id);
    if (id >= kFirstBlockFormatCommand && id <= kLastBlockFormatCommand) {
        // For example, 16201 - 16200 = 1 selects "H2", giving the argument "<h2>".
        const qsizetype index = qsizetype(id - kFirstBlockFormatCommand);
        DesignCommand command = simple(id, K::NoOp);
        // The list holds 10 tags, so offsets 10 to 199 of the range stay NoOp records that keep
        // their id.
        if (index < DesignBlockFormats().size()) {
            command.kind = K::FormatBlock;
            command.name = QStringLiteral("formatBlock");
            command.argument = QLatin1Char('<') + DesignBlockFormats().at(index).toLower() + QLatin1Char('>');
            command.updateFromEngine = true;
        }
        return command;
    }
    return mapped(id);
}
