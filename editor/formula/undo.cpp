/*
 * Records each state as a whole serialized snapshot. Undo and Redo move snapshots between the two
 * lists and rebuild the object from the new front with ClearState followed by SerializeState.
 */
#include "editor/formula/undo.h"

#include "platform/archive/archive.h"

void CUndo::TakeSnapshot()
{
    if (m_suspendCount > 0)
        return;
    QByteArray snapshot;
    snapshot.reserve(m_growBytes);
    {
        CArchive ar(&snapshot);
        SerializeState(ar);
    }
    // Trimming before the push keeps at most m_levels+1 entries. With 4 levels, a sixth snapshot
    // drops the oldest of the five held.
    if (m_undoList.size() > size_t(m_levels))
        m_undoList.pop_back();
    m_undoList.push_front(std::move(snapshot));
    m_redoList.clear();
}

void CUndo::Undo()
{
    // The front is the current state, so undoing needs an earlier one behind it.
    if (m_undoList.size() < 2)
        return;
    m_redoList.push_front(std::move(m_undoList.front()));
    m_undoList.pop_front();
    restore(m_undoList.front());
}

void CUndo::Redo()
{
    if (m_redoList.empty())
        return;
    if (m_undoList.size() > size_t(m_levels))
        m_undoList.pop_back();
    m_undoList.push_front(std::move(m_redoList.front()));
    m_redoList.pop_front();
    restore(m_undoList.front());
}

void CUndo::restore(const QByteArray& snapshot)
{
    ClearState();
    CArchive ar(snapshot);
    SerializeState(ar);
}
