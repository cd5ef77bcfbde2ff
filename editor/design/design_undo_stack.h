#pragma once

// The design view's undo history: titled units, each holding the page's state
// before and after it. The stack also holds the current state, the one that
// saving and the next command start from. Undo and redo only say which state
// to put back; the view puts it in the page and then commits the move, so a
// page that refused the state keeps the history where it was.

#include "editor/design/design_page_state.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class DesignUndoStack
{
public:
    // A new history over a freshly loaded page; not modified.
    void Reset(const DesignPageState& current);
    const DesignPageState& Current() const { return m_current; }

    // Closes a unit that brought the page from the current state to `after`.
    // A unit that changed nothing is not kept. Redo steps are dropped.
    void Push(const QString& title, const DesignPageState& after);

    // The page says the current state in other words; no step of its own.
    void Adopt(const DesignPageState& current) { m_current = current; }

    int UndoCount() const { return m_index; }
    int RedoCount() const { return int(m_units.size()) - m_index; }
    // Titles, the next step to be undone (redone) first.
    QStringList UndoTitles() const;
    QStringList RedoTitles() const;

    // The state that undoing (redoing) n steps puts back; none when there are
    // fewer steps.
    std::optional<DesignPageState> UndoTarget(int steps) const;
    std::optional<DesignPageState> RedoTarget(int steps) const;
    // The page now shows that state.
    void CommitUndo(int steps);
    void CommitRedo(int steps);

    // Modified: the history is not at its save point, or marked dirty.
    bool IsModified() const { return m_dirty || m_index != m_savePoint; }
    // True marks the page modified whatever the history; false makes the
    // current step the save point.
    void SetDirty(bool dirty);

private:
    struct Unit
    {
        QString title;
        DesignPageState before;
        DesignPageState after;
    };
    QList<Unit> m_units;
    int m_index = 0;     // units below it are done
    int m_savePoint = 0; // -1 once the saved step was dropped
    bool m_dirty = false;
    DesignPageState m_current;
};
