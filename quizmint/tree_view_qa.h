#pragma once

// The pool tree of the question pool pane: every pool of the project under
// a bold top-level entry of its own, with its groups and questions nested as
// in the pool file and only those the filter lets through. The tree never
// changes a pool; it is rebuilt from the pool files whenever the pool list
// or the filter changes. Its entries are dragged onto the exam list, its
// selection is previewed.

#include "controls/tree/tree_view.h"
#include "model/questions/tree/content_qa.h"
#include "platform/classlib/cmd_target.h"
#include "quizmint/core/exam_filter.h"

#include <QString>

#include <functional>

class CArchive;
class CCandidateList;
class CTheDoc;
class CTreeItemQA;
class IPoolPreview;
class QMimeData;
class XmlDocument;

// The drag format of pool entries. It carries no data: the exam list takes
// the tree's selection.
inline const QString kPoolEntryMimeType = QStringLiteral("application/x-tessaly-cf-duzedorivu-item");

class CTreeViewQA : public CPXTreeCtrl, public CCmdTarget
{
    Q_OBJECT
public:
    explicit CTreeViewQA(QWidget* parent = nullptr);
    ~CTreeViewQA() override;

    void SetDocument(CTheDoc* document) { m_document = document; }
    CTheDoc* GetDocument() const { return m_document; }
    void SetPreview(IPoolPreview* preview) { m_preview = preview; }

    // ---- The filter (five masks, all bits: none).
    const CExamFilter& GetFilter() const { return m_filter; }
    // New masks and a rebuilt tree.
    void SetFilter(const CExamFilter& filter);
    // All bits again, without rebuilding.
    void ResetFilter() { m_filter.Reset(); }
    // Define Filter: the Filter dialog on a copy of the masks, described
    // by the configuration's "/Config/filter"; OK takes its masks and
    // rebuilds the tree. The project changes only when a mask did.
    void OnDefineFilter();
    // Remove Filter: all bits and a rebuilt tree; the project changes only
    // when a filter was in force.
    void OnRemoveFilter();
    // Where Define Filter finds the question database configuration; none
    // leaves the dialog empty.
    void SetFilterDescriptionSource(std::function<XmlDocument()> source) { m_filterDescription = std::move(source); }

    // ---- Filling.
    // Every pool of the document's list that loads, in list order; a pool
    // that does not load is left out (its loader told the person) and stays
    // in the list.
    void ReloadPools();
    // Appends the pool's entries when it loads; false when it does not.
    bool AppendPool(const QString& path);

    // ---- Entries.
    static CTreeItemQA* ItemOf(const CPXTreeView& tree, QTreeWidgetItem* entry);
    CTreeItemQA* ItemOf(QTreeWidgetItem* entry) const { return ItemOf(*this, entry); }
    // The pool path of the entry (the name of its top-level entry); null or
    // an entry under no pool throws std::invalid_argument.
    QString GetEntryPoolPath(QTreeWidgetItem* entry) const;
    // Hands every entry without children of the sibling run that begins at
    // first to the callback, descending into the entries with children, in
    // tree order; an answer of false ends the walk. False when it ended so.
    bool ForEachLeaf(const std::function<bool(QTreeWidgetItem*)>& callback, QTreeWidgetItem* first) const;
    // The question entries the tree shows, each once, in tree order, into an
    // emptied list; whether there is one.
    bool CollectCandidates(CCandidateList& candidates) const;

    // ---- Commands.
    // Add Pool: the file dialog, then the pool appended to list and tree.
    void OnAddPool();
    void AddPool(const QString& path);
    // Remove Pool: after message 2300, the first equal path leaves the list
    // and the selected pool's entries leave the tree.
    void OnRemovePool();
    bool CanRemovePool() const;

    // ---- Dragging.
    // The data of a drag of the entry, or null when the entry cannot be
    // dragged (a pool's own entry, an entry without ident). Selects it.
    QMimeData* CreateDragData(QTreeWidgetItem* entry);

    // The project file's filter section; loading rebuilds the tree.
    void Serialize(CArchive& ar);

    // ---- Tree hooks.
    bool ItemMatches(QTreeWidgetItem* item, const void* key) const override;
    void NotifySelectionChanged() override;
    bool CanChangeSelection() override { return true; }
    void DeleteSelectedItem() override {}
    CTreeItem* CloneItemData(QTreeWidgetItem* item, CTreeItem* object) override;

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;

private:
    class Filler : public CContentQA
    {
    public:
        Filler(IContentTreeSink& tree, const CExamFilter& filter) : CContentQA(tree), m_filter(filter) {}
        bool IsItemFilteredOut(const XmlElement& element) override { return m_filter.IsFilteredOut(element); }

    private:
        const CExamFilter& m_filter;
    };

    void SetModified();

    CTheDoc* m_document = nullptr;
    IPoolPreview* m_preview = nullptr;
    CExamFilter m_filter;
    std::function<XmlDocument()> m_filterDescription;
    Filler m_filler;
};
