#pragma once

#include "editor/formula/formula_rect.h"
#include "editor/formula/node.h"
#include "editor/formula/undo.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class CArchive;
class CBinTreeFormat;
class IFormulaDC;
class QPainter;

// A formula: a binary tree of typed nodes, with the selection of the editing
// window and snapshot undo.
class CBinTree : public CUndo
{
public:
    // Version word at the start of a ".form" file.
    static constexpr uint16_t kFileVersion = 100;
    // Node records nest at most this deep; deeper data is a damaged record.
    static constexpr int kMaxDepth = 256;
    // The registered clipboard format of a copied subtree.
    static QString ClipboardFormatName() { return QStringLiteral("MFCFormulaCtrl"); }

    CBinTree();
    ~CBinTree() override;

    CNode* GetRoot() const { return m_root.get(); }
    CNode* GetSelected() const { return m_selected; }
    int GetSelectionMode() const { return m_selectionMode; }
    const QString& GetTitle() const { return m_title; }

    // The factory (node_kinds.h).
    static std::unique_ptr<CNode> CreateNode(uint16_t type);
    // Makes a node the root; a previous root is released with it.
    CNode* CreateRoot(uint16_t type);
    // The node whose left or right child the node is; null for the root, null
    // and nodes outside the tree.
    CNode* FindParent(const CNode* node) const;
    // A new node of the kind takes node's place; node becomes its left (side
    // 1) or right (side 2) child.
    CNode* InsertNode(CNode* parent, CNode* node, uint16_t type, int side);
    // A new node of the kind takes node's place and children; node is deleted.
    CNode* ReplaceNode(CNode* node, uint16_t type);
    // The subtree takes node's place (and its roles); node is deleted.
    void ReplaceSubtree(CNode* node, std::unique_ptr<CNode> subtree);
    // Removes the node: a leaf leaves an empty slot, a single child is lifted,
    // two children leave a new node of placeholderType. Gives the replacement.
    CNode* RemoveNode(CNode* node, uint16_t placeholderType);
    void Select(CNode* node, int mode);
    // Null applies the global format set.
    void ApplyFormat(const CBinTreeFormat* format);

    // Layout and drawing (empty rectangle / nothing / null without a root).
    CFormulaRect Measure(IFormulaDC& dc);
    void Draw(IFormulaDC& dc, const CFormulaRect& rect);
    CNode* HitTest(IFormulaDC& dc, CFormulaRect& box, int x, int y);
    // The formula as a PNG picture of its measured size, drawn at 96 DPI
    // without highlight on white. False for an empty formula or when the file
    // cannot be written.
    bool SaveAsPng(const QString& path);
    // The same through other drawing contexts (the fixed measurer of tests).
    using DCFactory = std::function<std::unique_ptr<IFormulaDC>(QPainter* painter)>;
    bool SaveAsPng(const QString& path, const DCFactory& makeDC);

    // The tree record. Reading builds a new tree and puts it in place only
    // when the whole record was read; otherwise CArchiveException leaves the
    // tree as it was. Both clear the selection.
    void Serialize(CArchive& ar);
    // A ".form" file: the version word and the tree record, saved atomically;
    // a failure is reported and answers false. Load answers false when the
    // file cannot be opened and throws CArchiveException for a damaged one.
    bool Save(const QString& path);
    bool Load(const QString& path);

    // The clipboard record of a node and its subtree (a tree record with an
    // empty title), and the subtree read back from one (throws CArchiveException).
    static QByteArray CopyRecord(const CNode& node);
    static std::unique_ptr<CNode> ReadCopyRecord(const QByteArray& record);

    // Writes or reads one node record, counting the nesting.
    void SerializeNodeRecord(CArchive& ar, CNode& node);

    void SerializeState(CArchive& ar) override { Serialize(ar); }
    void ClearState() override;

private:
    // The slot of the parent (or the root) that holds node.
    std::unique_ptr<CNode>* slotOf(CNode* node, CNode** parent);
    std::unique_ptr<CNode> putInSlot(CNode* parent, std::unique_ptr<CNode>* slot, std::unique_ptr<CNode> node);
    static void writeRecord(CArchive& ar, CBinTree& tree, const QString& title, CNode* root);

    std::unique_ptr<CNode> m_root;
    CNode* m_selected = nullptr;
    int32_t m_selectionMode = 0;
    QString m_title;
    int m_depth = 0; // node records being read or written inside one another
};
