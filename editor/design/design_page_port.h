#pragma once

// What the editing scope needs of the live page; the design view gives it
// over its web view, tests over a page of their own.

#include "editor/design/design_page_state.h"
#include "editor/design/editing_scope.h"

#include <QString>

class IDesignPagePort
{
public:
    virtual ~IDesignPagePort() = default;

    enum class JournalResult { Applied, Refused, TimedOut };

    // Has the page's bridge deliver what it holds back (an open typing group,
    // pending reports) now.
    virtual void FlushBridge() = 0;
    // A snapshot of the page as a mirror document; null when none came in time.
    virtual HtmlDocument TakeSnapshot() = 0;
    virtual DesignSelection SelectionOf(const HtmlDocument& snapshot) const = 0;
    // Has the page apply the changes made on the mirror since its snapshot
    // (or since the last journal).
    virtual JournalResult ApplyJournal(const HtmlDocument& mirror) = 0;
    // Undoes on the mirror the changes of the journal last taken and of any
    // made since; false when that is not possible.
    virtual bool RollBack(HtmlDocument& mirror) = 0;
    // No key or mouse input reaches the page while blocked.
    virtual void BlockInput(bool blocked) = 0;
    // Puts the caret (or the selection) in the page where the caret says.
    virtual void PlaceCaret(const DesignCaret& caret) = 0;
    // The title of a change the engine made itself (typing, a paste) that no
    // undo step holds yet; it is taken, so the next call gives none.
    virtual QString TakePendingEditTitle() = 0;
};
