#include "model/questions/tree/content_qa.h"

#include "framework/core/file_path.h"
#include "framework/xml/xml_helpers.h"
#include "model/questions/database_qa.h"

CContentQA::CContentQA(IContentTreeSink& tree) : m_tree(tree) {}

CContentQA::~CContentQA() = default;

bool CContentQA::IsItemFilteredOut(const XmlElement&)
{
    return false;
}

bool CContentQA::FillTree(CDatabaseQA& database, bool withRoot)
{
    const XmlNode root = XmlSelectSingleNode(database.document, QStringLiteral("questestinterop"));
    if (root.isNull())
        return false;
    m_pDatabase = &database;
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
        XmlShowParseError(database.document, IDS_FILL_FAILED);
        return false;
    }
    m_pDatabase = nullptr;
    return true;
}

void CContentQA::AddItemNodes(CTreeItemQA* parent, const XmlNode& node)
{
    // A snapshot: the walk may move items in the document.
    const XmlNodeList items = XmlSelectNodes(node, QStringLiteral("item"));
    for (int32_t i = 0; i < XmlGetLength(items); ++i)
        AddItemNode(parent, XmlGetItem(items, i));
}

void CContentQA::AddItemNode(CTreeItemQA* parent, const XmlElement& element)
{
    if (IsItemFilteredOut(element))
        return;
    const QString title = XmlGetAttribute(element, QStringLiteral("title"));
    const QString ident = XmlGetAttribute(element, QStringLiteral("ident"));
    const uint32_t type = XmlGetAttributeUInt(element, QStringLiteral("type"), 0);

    if (type != 0) {
        m_tree.InsertItemWithText(title.isEmpty() ? ident : title,
                                  std::make_unique<CTreeItemQA>(ident, CTreeItemQA::Question, int32_t(type)), parent,
                                  true);
        // Items nested in a question belong beside it: list them so, and
        // move them after it in the document. Most questions hold none,
        // which a look at their children tells without a query.
        if (!XmlHasChildElementWithLocalName(element, QStringLiteral("item")))
            return;
        const XmlNodeList nested = XmlSelectNodes(element, QStringLiteral("item"));
        if (XmlGetLength(nested) == 0)
            return;
        AddItemNodes(parent, element);
        const XmlNode container = XmlGetParentNode(element);
        for (int32_t i = 0; i < XmlGetLength(nested); ++i) {
            const XmlNode item = XmlGetItem(nested, i);
            XmlAppendChild(container, XmlRemoveChild(element, item));
        }
        if (m_pDatabase)
            m_pDatabase->modified = true;
        return;
    }
    CTreeItemQA* group = m_tree.InsertItemWithText(
        title, std::make_unique<CTreeItemQA>(ident, CTreeItemQA::Group, -1), parent, true);
    AddItemNodes(group, element);
}
