/*
 * Keeps a flat list of handler entries per target, each covering an inclusive identifier range
 * with either a command handler or an update handler. Find scans the list newest first, HandleOwn
 * runs what it finds for the route, and UpdateCommandState asks the chain first for an update
 * handler and then whether a command handler exists.
 */
#include "platform/classlib/cmd_target.h"

void CCmdTarget::OnCommand(CommandId id, std::function<void()> handler)
{
    // Wraps the parameterless handler so that all entries share one Handler type; the identifier
    // is dropped.
    m_entries.push_back({id, id, [h = std::move(handler)](CommandId) { h(); }, {}});
}

void CCmdTarget::OnCommandRange(CommandId first, CommandId last, Handler handler)
{
    m_entries.push_back({first, last, std::move(handler), {}});
}

void CCmdTarget::OnUpdateCommand(CommandId id, UpdateHandler handler)
{
    m_entries.push_back({id, id, {}, std::move(handler)});
}

void CCmdTarget::OnUpdateCommandRange(CommandId first, CommandId last, UpdateHandler handler)
{
    m_entries.push_back({first, last, {}, std::move(handler)});
}

const CCmdTarget::Entry* CCmdTarget::Find(CommandId id, bool update) const
{
    // Scans newest first, so a later registration overrides an earlier one that covers the same
    // identifier.
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        if (id < it->first || id > it->last)
            continue;
        // Entries of the other kind are passed over, so a range command handler and a
        // single-identifier update handler can coexist.
        if (update ? bool(it->update) : bool(it->command))
            return &*it;
    }
    return nullptr;
}

bool CCmdTarget::HandleOwn(CommandId id, Route route, CCmdUI* ui)
{
    const Entry* entry = Find(id, route == Route::Update);
    if (!entry)
        return false;
    switch (route) {
    case Route::Execute:
        entry->command(id);
        break;
    case Route::Update:
        // An update without a CCmdUI counts as not handled.
        if (!ui)
            return false;
        entry->update(*ui);
        break;
    case Route::Query:
        break;
    }
    return true;
}

bool CCmdTarget::OnCmdMsg(CommandId id, Route route, CCmdUI* ui)
{
    return HandleOwn(id, route, ui);
}

void UpdateCommandState(CCmdTarget& chain, CCmdUI& ui)
{
    // If the update handler only set the check or the text, enabling still falls to the query
    // below.
    if (chain.OnCmdMsg(ui.m_nID, CCmdTarget::Route::Update, &ui) && ui.enableChanged())
        return;
    // No update handler decided: a command is available when someone handles it.
    ui.Enable(chain.OnCmdMsg(ui.m_nID, CCmdTarget::Route::Query, nullptr));
}
