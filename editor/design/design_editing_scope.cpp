#include "editor/design/design_editing_scope.h"

DesignEditingScope::DesignEditingScope(IDesignPagePort& page, DesignUndoStack& history)
    : m_page(page)
    , m_history(history)
{
}

namespace {

// The selection's ends as numbers of the document; an end whose element is
// no longer in it keeps the number it had (the content that replaced it
// stands where it stood).
DesignCaret designCaretIn(const HtmlDocument& document, const DesignSelection& selection, const DesignCaret& before)
{
    const auto number = [&](const HtmlElement& element, int old) {
        const int now = DesignCaret::numberOf(document, element);
        return now > 0 ? now : old;
    };
    DesignCaret caret;
    if (selection.type == 0)
        return caret;
    caret.startElement = number(selection.startElement, before.startElement);
    caret.startOffset = selection.startOffset;
    caret.endElement = number(selection.endElement, before.endElement);
    caret.endOffset = selection.endOffset;
    if (selection.control)
        caret.control = DesignCaret::numberOf(document, selection.control);
    return caret;
}

} // namespace

HtmlDocument DesignEditingScope::syncedSnapshot()
{
    m_page.FlushBridge();
    HtmlDocument snapshot = m_page.TakeSnapshot();
    if (snapshot.isNull())
        return snapshot;
    // A difference the bridge reported no edit for is the engine writing
    // the same page in other words (after a state was put back): it becomes
    // the current state without an undo step of its own.
    const QString pendingTitle = m_page.TakePendingEditTitle();
    DesignPageState state = DesignPageState::of(snapshot);
    state.caret = designCaretIn(snapshot, m_page.SelectionOf(snapshot), DesignCaret());
    if (pendingTitle.isEmpty())
        m_history.Adopt(state);
    else
        m_history.Push(pendingTitle, state);
    return snapshot;
}

bool DesignEditingScope::Begin()
{
    if (IsHeld())
        return false;
    // The snapshot's wait runs events: hold the page from here on.
    m_open = true;
    m_mirror = syncedSnapshot();
    if (m_mirror.isNull()) {
        m_open = false;
        return false;
    }
    m_selection = m_page.SelectionOf(m_mirror);
    m_caret = m_history.Current().caret;
    m_mirrorStale = false;
    m_staleTitle.clear();
    m_page.BlockInput(true);
    return true;
}

UnitOutcome DesignEditingScope::RunUnit(const QString& title, const std::function<void(HtmlDocument&)>& change)
{
    if (!m_open || m_mirror.isNull())
        return UnitOutcome::NoScope;
    if (m_mirrorStale)
        return UnitOutcome::TimedOut;
    change(m_mirror);
    switch (m_page.ApplyJournal(m_mirror)) {
    case IDesignPagePort::JournalResult::Applied: {
        // The command leaves the caret where it was, in whatever now holds it.
        DesignPageState after = DesignPageState::of(m_mirror);
        m_caret = after.caret = designCaretIn(m_mirror, m_selection, m_caret);
        m_history.Push(title, after);
        if (m_caret.isSet())
            m_page.PlaceCaret(m_caret);
        return UnitOutcome::Applied;
    }
    case IDesignPagePort::JournalResult::Refused:
        if (!m_page.RollBack(m_mirror)) {
            m_mirrorStale = true;
            m_staleTitle = title;
        }
        return UnitOutcome::Refused;
    case IDesignPagePort::JournalResult::TimedOut:
        break;
    }
    m_mirrorStale = true;
    m_staleTitle = title;
    return UnitOutcome::TimedOut;
}

void DesignEditingScope::End()
{
    if (!m_open)
        return;
    if (m_mirrorStale) {
        // What the page holds now is the state: one step under the title of
        // the command whose change may have reached it.
        m_page.FlushBridge();
        const HtmlDocument fresh = m_page.TakeSnapshot();
        m_page.TakePendingEditTitle();
        if (!fresh.isNull())
            m_history.Push(m_staleTitle, DesignPageState::of(fresh));
    }
    m_page.BlockInput(false);
    m_open = false;
    m_mirrorStale = false;
    m_staleTitle.clear();
    m_selection = DesignSelection();
    // The mirror document itself stays alive with the handles a dialog may
    // still hold; the scope lets go of it.
    m_mirror = HtmlDocument();
}

HtmlDocument DesignEditingScope::CurrentPage()
{
    if (m_open)
        return HtmlDocument();
    const Wait wait(*this);
    return syncedSnapshot();
}

bool DesignEditingScope::move(bool undo, int steps)
{
    if (IsHeld())
        return false;
    const Wait wait(*this);
    // An engine edit not yet in the history becomes its newest step first,
    // so it is what one undo takes back.
    HtmlDocument page = syncedSnapshot();
    if (page.isNull())
        return false;
    const auto target = undo ? m_history.UndoTarget(steps) : m_history.RedoTarget(steps);
    if (!target || !target->applyTo(page))
        return false;
    if (m_page.ApplyJournal(page) != IDesignPagePort::JournalResult::Applied)
        return false;
    if (undo)
        m_history.CommitUndo(steps);
    else
        m_history.CommitRedo(steps);
    if (target->caret.isSet())
        m_page.PlaceCaret(target->caret);
    return true;
}
