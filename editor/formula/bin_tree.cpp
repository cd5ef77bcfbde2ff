/*
 * Owns a formula's binary node tree through unique_ptr slots: m_root, and each node's m_left and
 * m_right. m_selected is a raw pointer that the deleting edits redirect to the replacement or
 * clear. An edit finds the slot that owns a node (slotOf through FindParent), swaps new content in
 * with putInSlot, and lets the displaced unique_ptr free the old nodes when it leaves scope.
 * Measure, Draw and HitTest delegate to the root, and SaveAsPng measures before it draws.
 * Serialize writes or reads a title, the root's kind word and nested node records, with
 * SerializeNodeRecord counting the nesting; Save, Load and the clipboard functions wrap it.
 */
#include "editor/formula/bin_tree.h"

#include "editor/formula/bin_tree_format.h"
#include "editor/formula/formula_dc.h"
#include "editor/formula/formula_services.h"
#include "editor/formula/node_kinds.h"
#include "editor/formula/painter_formula_dc.h"
#include "framework/core/save_file.h"
#include "platform/archive/archive.h"

#include <QFile>
#include <QImage>
#include <QPainter>

#include <vector>

CBinTree::CBinTree() = default;

CBinTree::~CBinTree() = default;

std::unique_ptr<CNode> CBinTree::CreateNode(uint16_t type)
{
    return CreateFormulaNode(type);
}

CNode* CBinTree::CreateRoot(uint16_t type)
{
    m_root = CreateNode(type);
    return m_root.get();
}

// The search uses an explicit stack rather than recursion, so a deep tree cannot overflow the call
// stack. The root is never a child of any node, so it yields null.
CNode* CBinTree::FindParent(const CNode* node) const
{
    if (!node || !m_root)
        return nullptr;
    std::vector<CNode*> pending{m_root.get()};
    while (!pending.empty()) {
        CNode* current = pending.back();
        pending.pop_back();
        // This tests the children of current rather than current itself, so the node that matches
        // is already the parent.
        if (current->GetLeft() == node || current->GetRight() == node)
            return current;
        // Depth first, left before right.
        if (current->GetRight())
            pending.push_back(current->GetRight());
        if (current->GetLeft())
            pending.push_back(current->GetLeft());
    }
    return nullptr;
}

// Gives the address of the unique_ptr that holds node: &m_root with *parent null, or the parent's
// left or right slot. It gives null when node is null or not in the tree, and *parent is reset
// first on every path.
std::unique_ptr<CNode>* CBinTree::slotOf(CNode* node, CNode** parent)
{
    *parent = nullptr;
    if (!node)
        return nullptr;
    if (m_root.get() == node)
        return &m_root;
    CNode* owner = FindParent(node);
    if (!owner)
        return nullptr;
    *parent = owner;
    return owner->m_left.get() == node ? &owner->m_left : &owner->m_right;
}

// A null parent means the root slot. The old occupant is handed back rather than destroyed, so the
// caller can reattach it or decide when it is freed.
std::unique_ptr<CNode> CBinTree::putInSlot(CNode* parent, std::unique_ptr<CNode>* slot, std::unique_ptr<CNode> node)
{
    if (!parent) {
        std::unique_ptr<CNode> previous = std::move(m_root);
        m_root = std::move(node);
        return previous;
    }
    return slot == &parent->m_left ? parent->SetLeft(std::move(node)) : parent->SetRight(std::move(node));
}

namespace {
// Searches the whole tree. It serves only to check whether m_selected survived an edit, so the
// visiting order does not matter.
bool treeHolds(const CNode* root, const CNode* wanted)
{
    std::vector<const CNode*> pending;
    if (root)
        pending.push_back(root);
    while (!pending.empty()) {
        const CNode* current = pending.back();
        pending.pop_back();
        if (current == wanted)
            return true;
        if (current->GetLeft())
            pending.push_back(current->GetLeft());
        if (current->GetRight())
            pending.push_back(current->GetRight());
    }
    return false;
}
} // namespace

// A null node is accepted only on an empty tree, and the new node becomes the root. Otherwise
// parent must really hold node, or node must be the root. Example: with a(b, c), InsertNode(a, b,
// k, 1) puts the new n in a's left slot and b becomes n's left child.
CNode* CBinTree::InsertNode(CNode* parent, CNode* node, uint16_t type, int side)
{
    std::unique_ptr<CNode> created = CreateNode(type);
    CNode* result = created.get();
    if (!node) {
        if (m_root)
            return nullptr;
        m_root = std::move(created);
        return result;
    }
    std::unique_ptr<CNode>* slot = nullptr;
    if (parent && (parent->m_left.get() == node || parent->m_right.get() == node))
        slot = parent->m_left.get() == node ? &parent->m_left : &parent->m_right;
    else if (m_root.get() == node)
        parent = nullptr, slot = &m_root;
    else
        return nullptr; // the node is not where the caller says
    // putInSlot returns node's own unique_ptr, so node is reattached under the new node instead of
    // being freed.
    std::unique_ptr<CNode> old = putInSlot(parent, slot, std::move(created));
    // Any side other than 1, not just 2, attaches the old node on the right.
    if (side == 1)
        result->SetLeft(std::move(old));
    else
        result->SetRight(std::move(old));
    return result;
}

CNode* CBinTree::ReplaceNode(CNode* node, uint16_t type)
{
    CNode* parent = nullptr;
    std::unique_ptr<CNode>* slot = slotOf(node, &parent);
    if (!slot)
        return nullptr;
    std::unique_ptr<CNode> created = CreateNode(type);
    CNode* result = created.get();
    // The children move to the new node before the swap, so they survive when old frees node as
    // this function returns.
    created->SetLeft(node->TakeLeft());
    created->SetRight(node->TakeRight());
    std::unique_ptr<CNode> old = putInSlot(parent, slot, std::move(created));
    if (m_selected == node)
        m_selected = result;
    return result;
}

void CBinTree::ReplaceSubtree(CNode* node, std::unique_ptr<CNode> subtree)
{
    CNode* parent = nullptr;
    std::unique_ptr<CNode>* slot = slotOf(node, &parent);
    if (!slot)
        return;
    CNode* placed = subtree.get();
    // A node placed at the root has no parent holding it, so its m_owner is cleared.
    if (!parent && placed)
        placed->m_owner = nullptr;
    std::unique_ptr<CNode> old = putInSlot(parent, slot, std::move(subtree));
    if (m_selected == node)
        m_selected = placed;
    else if (m_selected && !treeHolds(m_root.get(), m_selected))
        m_selected = nullptr;
}

CNode* CBinTree::RemoveNode(CNode* node, uint16_t placeholderType)
{
    CNode* parent = nullptr;
    std::unique_ptr<CNode>* slot = slotOf(node, &parent);
    if (!slot)
        return nullptr;
    std::unique_ptr<CNode> replacement;
    // Two children cannot both be lifted into one slot, so a placeholder takes the place, and both
    // children are deleted with node. With only a right child r, r is lifted and returned; a leaf
    // leaves the slot empty and returns null.
    if (node->GetLeft() && node->GetRight())
        replacement = CreateNode(placeholderType);
    else if (node->GetRight())
        replacement = node->TakeRight();
    else if (node->GetLeft())
        replacement = node->TakeLeft();
    CNode* result = replacement.get();
    if (!parent && result)
        result->m_owner = nullptr;
    std::unique_ptr<CNode> old = putInSlot(parent, slot, std::move(replacement));
    if (m_selected == node)
        m_selected = result;
    // node and any children it kept are freed here, before the check that clears a selection that
    // pointed into them.
    old.reset();
    if (m_selected && !treeHolds(m_root.get(), m_selected))
        m_selected = nullptr;
    return result;
}

void CBinTree::Select(CNode* node, int mode)
{
    m_selected = node;
    m_selectionMode = mode;
}

void CBinTree::ApplyFormat(const CBinTreeFormat* format)
{
    if (m_root)
        m_root->ApplyFormat(format);
}

CFormulaRect CBinTree::Measure(IFormulaDC& dc)
{
    return m_root ? m_root->Measure(dc) : CFormulaRect();
}

void CBinTree::Draw(IFormulaDC& dc, const CFormulaRect& rect)
{
    if (!m_root)
        return;
    // Only the top-left corner of rect is passed on, as an empty box.
    CFormulaRect box{rect.left, rect.top, rect.left, rect.top};
    m_root->Draw(dc, box, m_selected, m_selectionMode);
}

CNode* CBinTree::HitTest(IFormulaDC& dc, CFormulaRect& box, int x, int y)
{
    return m_root ? m_root->HitTest(dc, box, x, y) : nullptr;
}

bool CBinTree::SaveAsPng(const QString& path)
{
    return SaveAsPng(path, [](QPainter* painter) { return std::make_unique<CPainterFormulaDC>(painter); });
}

bool CBinTree::SaveAsPng(const QString& path, const DCFactory& makeDC)
{
    // The measuring context is built without a painter, and the image is then given exactly the
    // measured width and height.
    const CFormulaRect rect = Measure(*makeDC(nullptr));
    if (rect.IsEmpty())
        return false;
    // 24-bit RGB keeps every colour exact; 96 DPI makes the picture the same on every machine.
    QImage image(rect.Width(), rect.Height(), QImage::Format_RGB888);
    if (image.isNull())
        return false;
    image.setDotsPerMeterX(CPainterFormulaDC::kDotsPerMeter);
    image.setDotsPerMeterY(CPainterFormulaDC::kDotsPerMeter);
    // The image memory starts uninitialised, and Draw paints only the formula, so the background
    // is filled first.
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        std::unique_ptr<IFormulaDC> dc = makeDC(&painter);
        dc->SetPrinting(true);
        Draw(*dc, {0, 0, rect.Width(), rect.Height()});
    }
    SafeSave::SaveFile file(path);
    if (!OpenSaveFile(file))
        return false;
    // When encoding fails, the write is abandoned instead of committed.
    if (!image.save(&file, "PNG")) {
        file.cancelWriting();
        return false;
    }
    return CommitSaveFile(file);
}

void CBinTree::SerializeNodeRecord(CArchive& ar, CNode& node)
{
    // The guard decrements m_depth on every exit, including the exception that Fail raises.
    // Nesting is counted while writing too, but it is limited only while reading.
    struct DepthGuard
    {
        int& depth;
        ~DepthGuard() { --depth; }
    } guard{++m_depth};
    if (ar.IsLoading() && m_depth > kMaxDepth)
        ar.Fail(CArchiveException::genericException, QStringLiteral("formula nodes nested deeper than %1 levels").arg(kMaxDepth));
    node.SerializeNode(ar, *this);
}

void CBinTree::writeRecord(CArchive& ar, CBinTree& tree, const QString& title, CNode* root)
{
    ar.WriteString(title);
    // A kind word of 0 stands for an empty tree; reading treats 0 as "no root" and reads no node
    // record.
    ar.WriteWord(root ? root->m_type : 0);
    if (root)
        tree.SerializeNodeRecord(ar, *root);
}

void CBinTree::Serialize(CArchive& ar)
{
    // The selection may point into nodes that a read replaces, so it is cleared in both
    // directions.
    m_selected = nullptr;
    if (ar.IsStoring()) {
        writeRecord(ar, *this, m_title, m_root.get());
        return;
    }
    // Reading always starts counting from zero.
    m_depth = 0;
    QString title = ar.ReadString();
    std::unique_ptr<CNode> root;
    if (const uint16_t kind = ar.ReadWord()) {
        root = CreateNode(kind);
        SerializeNodeRecord(ar, *root);
    }
    m_title = std::move(title);
    m_root = std::move(root);
}

void CBinTree::ClearState()
{
    m_selected = nullptr;
    m_root.reset();
}

bool CBinTree::Save(const QString& path)
{
    SafeSave::SaveFile file(path);
    CFileException error;
    if (!OpenSaveFile(file, &error)) {
        ReportFormulaMessage(error.GetErrorMessage());
        return false;
    }
    try {
        CArchive ar(&file, CArchive::store);
        ar.WriteWord(kFileVersion);
        Serialize(ar);
    } catch (const CArchiveException&) {
        // The error is taken from the device before cancelWriting, while the file still reflects
        // the failure.
        const CFileException failed = FileExceptionFromDevice(file);
        file.cancelWriting();
        ReportFormulaMessage(failed.GetErrorMessage());
        return false;
    }
    if (!CommitSaveFile(file, &error)) {
        ReportFormulaMessage(error.GetErrorMessage());
        return false;
    }
    return true;
}

bool CBinTree::Load(const QString& path)
{
    FinishInterruptedSave(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    CArchive ar(&file, CArchive::load);
    (void)ar.ReadWord(); // the version word is not checked
    Serialize(ar);
    return true;
}

// A temporary tree supplies the depth counter that writeRecord needs. An empty title makes the
// record match what Serialize reads back.
QByteArray CBinTree::CopyRecord(const CNode& node)
{
    QByteArray record;
    CBinTree tree;
    CArchive ar(&record);
    writeRecord(ar, tree, QString(), const_cast<CNode*>(&node));
    return record;
}

std::unique_ptr<CNode> CBinTree::ReadCopyRecord(const QByteArray& record)
{
    CBinTree tree;
    CArchive ar(record);
    tree.Serialize(ar);
    // Only the root is kept; the temporary tree's title and state are discarded with it.
    return std::move(tree.m_root);
}
