/*
 * Plans the ordered steps that move the page text when the active page tab changes, and tracks
 * which tab is active. Activated yields the tab left, which together with the tab entered and the
 * source view's modified flag feeds PlanTabTransfer; an empty plan moves nothing.
 */
#include "editor/design/tab_transfer.h"

QList<TabTransferStep> PlanTabTransfer(PageTab left, PageTab entered, bool sourceModified)
{
    using S = TabTransferStep;
    if (left == entered)
        return {};
    switch (left) {
    case PageTab::Design: {
        QList<S> steps{S::NoteDesignModified, S::TakeDesignHtml};
        if (entered == PageTab::Html)
            steps.append(S::FillSource);
        else if (entered == PageTab::Preview)
            steps.append(S::LoadPreview);
        return steps;
    }
    case PageTab::Html:
        // An unchanged source text means leaving HTML plans no steps, whichever tab is entered.
        if (!sourceModified)
            return {};
        if (entered == PageTab::Design)
            return {S::TakeSourceText, S::LoadDesignDirty};
        if (entered == PageTab::Preview)
            return {S::TakeSourceText, S::LoadDesignDirty, S::LoadPreview};
        return {S::TakeSourceText};
    case PageTab::Preview:
        if (entered == PageTab::Design)
            return {S::RestoreDesignModified};
        if (entered == PageTab::Html)
            return {S::FillSource};
        return {};
    default:
        return {};
    }
}

PageTab ActiveTabTracker::Activated(int tabId)
{
    // Ids outside 1..4, such as 0 or 5, count as None.
    const PageTab entered = (tabId >= 1 && tabId <= 4) ? PageTab(tabId) : PageTab::None;
    const PageTab left = m_active;
    m_active = entered;
    return left == entered ? PageTab::None : left;
}
