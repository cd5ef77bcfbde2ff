#pragma once

// The store of undo and redo units that a text buffer holds: the unit being
// built and the two stacks, all owned and destroyed with the manager.

#include <memory>
#include <vector>

class CDocument;

// One step that can be undone or redone; destroyed through this base.
class CUndoUnit
{
public:
    virtual ~CUndoUnit();
};

class CUndoManager
{
public:
    // The document whose views follow the changes; null for none.
    explicit CUndoManager(CDocument* document = nullptr) : m_document(document) {}
    virtual ~CUndoManager();
    CUndoManager(const CUndoManager&) = delete;
    CUndoManager& operator=(const CUndoManager&) = delete;

    // Tells every view of the document to update.
    virtual void NotifyChange();

    CDocument* m_document;
    bool m_enabled = true;
    int m_counter = 0;
    std::unique_ptr<CUndoUnit> m_openUnit;
    std::vector<std::unique_ptr<CUndoUnit>> m_undoStack;
    std::vector<std::unique_ptr<CUndoUnit>> m_redoStack;
};
