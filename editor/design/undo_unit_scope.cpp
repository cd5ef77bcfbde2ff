/*
 * Wraps an editing scope for titled undo units: the scope object begins the scope only when none
 * is open and ends only a scope it began itself, so one made inside another leaves the outer scope
 * open.
 */
#include "editor/design/undo_unit_scope.h"

#include <utility>

bool BeginTitledUndoUnit(IEditingScope& scope, const QString& title,
                         const std::function<void(HtmlDocument&)>& change)
{
    return scope.RunUnit(title, change) == UnitOutcome::Applied;
}

CUndoUnitScope::CUndoUnitScope(IEditingScope& scope, QString title)
    : m_scope(scope)
    , m_title(std::move(title))
{
    if (!m_scope.InScope())
        m_owns = m_scope.Begin();
}

CUndoUnitScope::~CUndoUnitScope()
{
    if (m_owns)
        m_scope.End();
}

UnitOutcome CUndoUnitScope::Run(const std::function<void(HtmlDocument&)>& change)
{
    return m_scope.RunUnit(m_title, change);
}
