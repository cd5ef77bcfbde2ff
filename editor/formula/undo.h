#pragma once

#include <QByteArray>

#include <cstdint>
#include <list>

class CArchive;

// Snapshot undo: every state is the whole object written into a byte array.
// The undo list holds the current state first and at most `levels` earlier ones.
class CUndo
{
public:
    virtual ~CUndo() = default;

    // Writes or reads the whole state.
    virtual void SerializeState(CArchive& ar) = 0;
    virtual void ClearState() = 0;

    void TakeSnapshot();
    void Undo();
    void Redo();
    bool CanUndo() const { return m_undoList.size() > 1; }
    bool CanRedo() const { return !m_redoList.empty(); }

    int32_t m_growBytes = 32768;
    int32_t m_levels = 4;
    int32_t m_suspendCount = 0;

private:
    void restore(const QByteArray& snapshot);

    std::list<QByteArray> m_undoList; // newest first
    std::list<QByteArray> m_redoList; // newest first
};
