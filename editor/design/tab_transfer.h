#pragma once

// How the page text moves when the person changes between the page tabs
// Design (1), HTML (2) and Preview (3); the start page (4) takes no part.
// The page view notes the active tab at every activation, whatever made it
// (a click, a key, the tab menu, the program), so the move always starts
// from the tab really left; a second report of the same tab moves nothing.

#include <QList>

enum class PageTab : int { None = -1, Design = 1, Html = 2, Preview = 3, StartPage = 4 };

// The steps of one move, in the order they run.
enum class TabTransferStep {
    NoteDesignModified, // saved design modified := the design view is modified
    TakeDesignHtml,     // page text := the design view's current page
    TakeSourceText,     // page text := the source view's text (only when it was changed)
    FillSource,         // the source view is emptied, given the page text and the focus
    LoadPreview,        // the preview loads the page text
    LoadDesignDirty,    // the design view loads the page text and counts as modified
    RestoreDesignModified, // the design view's modified state := saved design modified
};

QList<TabTransferStep> PlanTabTransfer(PageTab left, PageTab entered, bool sourceModified);

class ActiveTabTracker
{
public:
    // Notes the newly active tab; the tab left, or None when the tab did not
    // change (or none was active).
    PageTab Activated(int tabId);
    PageTab Active() const { return m_active; }
    void Reset() { m_active = PageTab::None; }

private:
    PageTab m_active = PageTab::None;
};
