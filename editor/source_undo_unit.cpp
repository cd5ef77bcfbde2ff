/*
 * Gives a source undo step its title and merges consecutive keystrokes into it.
 */
#include "editor/source_undo_unit.h"

#include "editor/page_file_ids.h"
#include "framework/core/lang_resource_manager.h"

QString CSourceUndoUnit::GetTitle() const
{
    return LangString(IDS_UNDO_TITLE_BASE + m_action);
}

bool CSourceUndoUnit::Extend(uint32_t action, int64_t position, const QByteArray& removed, const QByteArray& inserted)
{
    if (action != m_action)
        return false;
    // Typing extends only a pure insertion that starts where the step's inserted text ends. A step
    // at 10 holding "ab" takes an insertion at 12.
    if (action == kSourceActionTyping && removed.isEmpty() && m_removed.isEmpty()
        && position == m_position + m_inserted.size()) {
        m_inserted += inserted;
        return true;
    }
    if (action == kSourceActionDelete && inserted.isEmpty() && m_inserted.isEmpty()) {
        // A removal ending at the step's start moves the start back and prepends its bytes. A
        // removal at the same start appends them.
        if (position + removed.size() == m_position) { // Backspace
            m_removed.prepend(removed);
            m_position = position;
            return true;
        }
        if (position == m_position) { // Delete
            m_removed += removed;
            return true;
        }
    }
    return false;
}
