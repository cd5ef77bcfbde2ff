#pragma once

// Command targets: tables of command and update handlers keyed by command
// identifier. A command travels along a chain of targets (view, document,
// frame, application); the first target with a handler takes it.

#include "platform/classlib/command_ids.h"

#include <QString>

#include <functional>
#include <vector>

// State of one command as its update handler leaves it.
class CCmdUI
{
public:
    explicit CCmdUI(CommandId id) : m_nID(id) {}

    void Enable(bool on = true) { m_enabled = on; m_enableChanged = true; }
    // 0 unchecked, 1 checked.
    void SetCheck(int check = 1) { m_checked = check != 0; m_checkChanged = true; }
    void SetText(const QString& text) { m_text = text; m_textChanged = true; }
    // Hides the command's menu entry (used for unused recent-file slots).
    void SetVisible(bool visible) { m_visible = visible; }

    const CommandId m_nID;

    bool enabled() const { return m_enabled; }
    bool checked() const { return m_checked; }
    bool visible() const { return m_visible; }
    bool enableChanged() const { return m_enableChanged; }
    bool checkChanged() const { return m_checkChanged; }
    bool textChanged() const { return m_textChanged; }
    const QString& text() const { return m_text; }

private:
    bool m_enabled = false;
    bool m_checked = false;
    bool m_visible = true;
    bool m_enableChanged = false;
    bool m_checkChanged = false;
    bool m_textChanged = false;
    QString m_text;
};

class CCmdTarget
{
public:
    enum class Route {
        Execute, // run the command handler
        Update,  // run the update handler with the given CCmdUI
        Query,   // only tell whether a command handler exists
    };

    using Handler = std::function<void(CommandId)>;
    using UpdateHandler = std::function<void(CCmdUI&)>;

    CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;
    virtual ~CCmdTarget() = default;

    // Handlers for one identifier or an inclusive range; a later entry for
    // the same identifier wins.
    void OnCommand(CommandId id, std::function<void()> handler);
    void OnCommandRange(CommandId first, CommandId last, Handler handler);
    void OnUpdateCommand(CommandId id, UpdateHandler handler);
    void OnUpdateCommandRange(CommandId first, CommandId last, UpdateHandler handler);

    // Offers the command to this target and, by default, nothing else.
    // Targets that pass commands on override it. True when handled.
    virtual bool OnCmdMsg(CommandId id, Route route, CCmdUI* ui);

protected:
    // This target's own tables only.
    bool HandleOwn(CommandId id, Route route, CCmdUI* ui);

private:
    struct Entry
    {
        CommandId first;
        CommandId last;
        Handler command;
        UpdateHandler update;
    };
    const Entry* Find(CommandId id, bool update) const;
    std::vector<Entry> m_entries;
};

// Runs the update step for one command along a chain: the update handler
// when one exists, else the command is enabled exactly when some target has
// a command handler for it.
void UpdateCommandState(CCmdTarget& chain, CCmdUI& ui);
