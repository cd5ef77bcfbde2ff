#include "framework/widgets/undo_manager.h"

#include "platform/classlib/document.h"

CUndoUnit::~CUndoUnit() = default;

CUndoManager::~CUndoManager()
{
    // The open unit first, then both stacks, each unit through its own destructor.
    m_openUnit.reset();
    m_undoStack.clear();
    m_redoStack.clear();
}

void CUndoManager::NotifyChange()
{
    if (m_document)
        m_document->UpdateAllViews(nullptr);
}
