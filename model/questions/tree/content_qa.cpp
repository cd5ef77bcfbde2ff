/*
 * Walks the "item" elements below a question database's "questestinterop" root recursively and
 * inserts one sink entry per group and per question. FillTree brackets the walk with BeginFill and
 * EndFill. It holds the database in m_pDatabase only during the walk, so AddItemNode can mark it
 * modified when it moves nested items. Subclasses leave items out by overriding IsItemFilteredOut.
 */
#include "model/questions/tree/content_qa.h"

#include "framework/core/file_path.h"
#include "framework/xml/xml_helpers.h"
#include "model/questions/database_qa.h"

#include <QScopeGuard>

CContentQA::CContentQA(IContentTreeSink& tree) : m_tree(tree) {}

CContentQA::~CContentQA() = default;

bool CContentQA::IsItemFilteredOut(const XmlElement&)
{
    // By default every item is kept.
    return false;
}

bool CContentQA::FillTree(CDatabaseQA& database, bool withRoot)
{
    const XmlNode root = XmlSelectSingleNode(database.document, QStringLiteral("questestinterop"));
    if (root.isNull())
        return false;
    // Set only for the walk and cleared again on both the success and the failure path.
    m_pDatabase = &database;
    m_tree.BeginFill();
    // The guard calls EndFill on every exit, including exceptions other than CComException that
    // pass through.
    auto endFill = qScopeGuard([this] { m_tree.EndFill(); });
    try {
        CTreeItemQA* rootEntry = nullptr;
        if (withRoot) {
            QString title = XmlGetText(XmlSelectSingleNode(root, QStringLiteral("metadata/comment")));
            if (title.isEmpty())
                title = CFilePath(database.path).GetFileTitle();
            rootEntry = m_tree.InsertItemWithText(
                title, std::make_unique<CTreeItemQA>(database.path, CTreeItemQA::Database, -1), nullptr, true);
            if (rootEntry)
                m_tree.SetItemBold(rootEntry, true);
        }
        AddItemNodes(rootEntry, root);
        if (rootEntry && !m_tree.ItemHasChildren(rootEntry))
            m_tree.DeleteItem(rootEntry);
    } catch (const CComException&) {
        m_pDatabase = nullptr;
        // The entries made so far are shown with the message.
        endFill.dismiss();
        m_tree.EndFill();
        XmlShowParseError(database.document, IDS_FILL_FAILED);
        return false;
    }
    m_pDatabase = nullptr;
    return true;
}

void CContentQA::AddItemNodes(CTreeItemQA* parent, const XmlNode& node)
{
    // A snapshot: the walk may move items in the document.
    for (const XmlNode& item : XmlChildElementsNamed(node, QStringLiteral("item")))
        AddItemNode(parent, item);
}

void CContentQA::AddItemNode(CTreeItemQA* parent, const XmlElement& element)
{
    if (IsItemFilteredOut(element))
        return;
    const QString title = XmlGetAttribute(element, QStringLiteral("title"));
    const QString ident = XmlGetAttribute(element, QStringLiteral("ident"));
    // A missing or unreadable "type" reads as 0, so the element is handled as a group.
    const uint32_t type = XmlGetAttributeUInt(element, QStringLiteral("type"), 0);

    if (type != 0) {
        m_tree.InsertItemWithText(title.isEmpty() ? ident : title,
                                  std::make_unique<CTreeItemQA>(ident, CTreeItemQA::Question, int32_t(type)), parent,
                                  true);
        // Items nested in a question belong beside it: list them so, and
        // move them after it in the document.
        const std::vector<XmlNode> nested = XmlChildElementsNamed(element, QStringLiteral("item"));
        if (nested.empty())
            return;
        // The nested items are inserted under the question's parent, after the question's own
        // entry.
        AddItemNodes(parent, element);
        const XmlNode container = XmlGetParentNode(element);
        // Each nested item is appended at the end of the container. The container's walk iterates
        // a snapshot taken before the move, so the moved items are not listed a second time.
        for (const XmlNode& item : nested)
            XmlAppendChild(container, XmlRemoveChild(element, item));
        if (m_pDatabase)
            m_pDatabase->modified = true;
        return;
    }
    // If the tree refuses the group, group is null and its items are inserted at the top level.
    CTreeItemQA* group = m_tree.InsertItemWithText(
        title, std::make_unique<CTreeItemQA>(ident, CTreeItemQA::Group, -1), parent, true);
    AddItemNodes(group, element);
}
