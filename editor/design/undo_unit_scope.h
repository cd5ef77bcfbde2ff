#pragma once

// One command of the design view as one titled undo step. A command that
// reads the page first (to fill a dialog, to find the current cell) holds an
// editing scope from its first read to its last change, so that what it read
// is what it changes; each change it makes is one unit with the command's
// title. A command that ends without a change (a cancelled dialog, nothing
// to work on) leaves no step.

#include "editor/design/editing_scope.h"

#include <QString>

#include <functional>

// One titled unit in the scope the caller holds: the change runs on the
// mirror and the page applies it. True only when the page applied it.
bool BeginTitledUndoUnit(IEditingScope& scope, const QString& title,
                         const std::function<void(HtmlDocument&)>& change);

class CUndoUnitScope
{
public:
    // Joins the scope already open, or opens one for the command.
    CUndoUnitScope(IEditingScope& scope, QString title);
    // Ends the scope when this object opened it.
    ~CUndoUnitScope();
    CUndoUnitScope(const CUndoUnitScope&) = delete;
    CUndoUnitScope& operator=(const CUndoUnitScope&) = delete;

    // False when no scope could open (another command holds the page, no
    // page): the command does nothing then.
    bool IsOpen() const { return m_scope.InScope(); }
    HtmlDocument& Mirror() { return m_scope.Mirror(); }
    const DesignSelection& Selection() const { return m_scope.Selection(); }
    const QString& Title() const { return m_title; }

    // The command's change as one unit with its title.
    UnitOutcome Run(const std::function<void(HtmlDocument&)>& change);

private:
    IEditingScope& m_scope;
    QString m_title;
    bool m_owns = false;
};
