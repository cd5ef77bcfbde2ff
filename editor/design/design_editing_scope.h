#pragma once

// The design view's editing scope and its bookkeeping with the undo stack:
// scopes, the steps the engine's own edits close, undo and redo through the
// page, and the waits (saving, a tab change) that hold the page meanwhile.

#include "editor/design/design_page_port.h"
#include "editor/design/design_undo_stack.h"
#include "editor/design/editing_scope.h"

#include <optional>

class DesignEditingScope : public IEditingScope
{
public:
    DesignEditingScope(IDesignPagePort& page, DesignUndoStack& history);

    bool Begin() override;
    bool InScope() const override { return m_open; }
    HtmlDocument& Mirror() override { return m_mirror; }
    const DesignSelection& Selection() const override { return m_selection; }
    UnitOutcome RunUnit(const QString& title, const std::function<void(HtmlDocument&)>& change) override;
    void End() override;

    // Whether a scope or a wait holds the page: every call from outside the
    // page (another page, a save, a posted command) is refused then.
    bool IsHeld() const { return m_open || m_waits > 0; }

    // The page as it stands now: the bridge is flushed, a snapshot taken,
    // and an engine edit it shows closes as an undo step. Null when no
    // snapshot came in time (a stale state is never used). Refused while
    // held, except by the holder of a wait.
    HtmlDocument CurrentPage();

    // Undo / redo of n steps: the stored state goes into the page through
    // the journal. False (history unchanged) when held or not applied.
    bool Undo(int steps) { return move(true, steps); }
    bool Redo(int steps) { return move(false, steps); }

    // A wait: no scope opens while one lives.
    class Wait
    {
    public:
        explicit Wait(DesignEditingScope& scope) : m_scope(scope) { ++m_scope.m_waits; }
        ~Wait() { --m_scope.m_waits; }
        Wait(const Wait&) = delete;
        Wait& operator=(const Wait&) = delete;

    private:
        DesignEditingScope& m_scope;
    };

private:
    HtmlDocument syncedSnapshot();
    bool move(bool undo, int steps);

    IDesignPagePort& m_page;
    DesignUndoStack& m_history;
    bool m_open = false;
    int m_waits = 0;
    HtmlDocument m_mirror;
    DesignSelection m_selection;
    // Where the scope's last unit left the caret.
    DesignCaret m_caret;
    // After a unit timed out (or a refused one could not be rolled back) the
    // mirror no longer says what the page holds.
    bool m_mirrorStale = false;
    QString m_staleTitle;
};
