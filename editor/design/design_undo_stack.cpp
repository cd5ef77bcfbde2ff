/*
 * Holds the units in m_units, with m_index separating done units from undone ones. Push cuts off
 * the redo tail and appends. UndoTarget and RedoTarget only read a unit's before or after, and
 * CommitUndo and CommitRedo then move m_index and m_current. m_savePoint records the index that
 * was saved.
 */
#include "editor/design/design_undo_stack.h"

void DesignUndoStack::Reset(const DesignPageState& current)
{
    m_units.clear();
    m_index = 0;
    m_savePoint = 0;
    m_dirty = false;
    m_current = current;
}

void DesignUndoStack::Push(const QString& title, const DesignPageState& after)
{
    if (after == m_current)
        return;
    // The saved step is among the redo units about to be dropped, so it can never be reached
    // again; -1 matches no index and keeps the page modified. For example, saved at 3, undone to
    // 1, then a push: 3 > 1, so it becomes -1.
    if (m_savePoint > m_index)
        m_savePoint = -1;
    m_units.erase(m_units.begin() + m_index, m_units.end());
    m_units.append({title, m_current, after});
    m_index = int(m_units.size());
    m_current = after;
}

QStringList DesignUndoStack::UndoTitles() const
{
    QStringList titles;
    for (int i = m_index - 1; i >= 0; --i)
        titles.append(m_units.at(i).title);
    return titles;
}

QStringList DesignUndoStack::RedoTitles() const
{
    QStringList titles;
    for (int i = m_index; i < m_units.size(); ++i)
        titles.append(m_units.at(i).title);
    return titles;
}

std::optional<DesignPageState> DesignUndoStack::UndoTarget(int steps) const
{
    if (steps <= 0 || steps > UndoCount())
        return std::nullopt;
    // Undoing n steps from index i lands on the before of unit i-n; index 3 and 2 steps give unit
    // 1's before.
    return m_units.at(m_index - steps).before;
}

std::optional<DesignPageState> DesignUndoStack::RedoTarget(int steps) const
{
    if (steps <= 0 || steps > RedoCount())
        return std::nullopt;
    // Redoing n steps from index i lands on the after of unit i+n-1; index 1 and 2 steps give unit
    // 2's after.
    return m_units.at(m_index + steps - 1).after;
}

void DesignUndoStack::CommitUndo(int steps)
{
    // A step count out of range commits nothing and leaves the index and the current state as they
    // were.
    if (const auto target = UndoTarget(steps)) {
        m_index -= steps;
        m_current = *target;
    }
}

void DesignUndoStack::CommitRedo(int steps)
{
    if (const auto target = RedoTarget(steps)) {
        m_index += steps;
        m_current = *target;
    }
}

void DesignUndoStack::SetDirty(bool dirty)
{
    m_dirty = dirty;
    if (!dirty)
        m_savePoint = m_index;
}
