/*
 * Holds the snippet nodes of the templates document and reads each node's child elements by index.
 * Every accessor goes through snippet(), so an index out of range gives a null node and empty text
 * rather than failing. StoreValues sets attributes on the item nodes of the document itself, and
 * ExpandedCode later reads those values back from them.
 */
#include "editor/dialogs/snippet_list.h"

#include "framework/xml/xml_helpers.h"
#include "model/course/templates.h"

CSnippetList::CSnippetList(const XmlDocument& templates)
{
    // A null document leaves the list empty, so Count() is 0.
    if (templates.isNull())
        return;
    const XmlNodeList list = XmlSelectNodes(templates, QStringLiteral("//snippets/snippet"));
    for (int32_t i = 0; i < XmlGetLength(list); ++i)
        m_snippets.push_back(XmlGetItem(list, i));
}

XmlNode CSnippetList::snippet(int index) const
{
    return index >= 0 && index < Count() ? m_snippets[static_cast<size_t>(index)] : XmlNode();
}

QString CSnippetList::childText(int index, const char* name) const
{
    const XmlNode node = snippet(index);
    if (node.isNull())
        return QString();
    const XmlNode child = XmlSelectSingleNode(node, QString::fromLatin1(name));
    return child.isNull() ? QString() : XmlGetText(child);
}

QString CSnippetList::ShortDescription(int index) const
{
    const XmlNode node = snippet(index);
    const XmlNode child = node.isNull() ? XmlNode() : XmlSelectSingleNode(node, QStringLiteral("sdesc"));
    return child.isNull() ? QStringLiteral("unknown") : XmlGetText(child);
}

QString CSnippetList::LongDescription(int index) const
{
    return childText(index, "ldesc");
}

XmlNode CSnippetList::Parameters(int index) const
{
    const XmlNode node = snippet(index);
    return node.isNull() ? XmlNode() : XmlSelectSingleNode(node, QStringLiteral("parameters"));
}

std::vector<XmlNode> CSnippetList::ParameterItems(int index) const
{
    std::vector<XmlNode> items;
    const XmlNode parameters = Parameters(index);
    // Only direct element children named "item" count. Text, comments and other elements are
    // skipped, and the order of the items decides which value each one takes.
    for (XmlNode child = parameters.isNull() ? XmlNode() : XmlGetFirstChild(parameters); !child.isNull();
         child = XmlGetNextSibling(child)) {
        if (child.isElement() && XmlGetNodeName(child) == u"item")
            items.push_back(child);
    }
    return items;
}

void CSnippetList::StoreValues(int index, const QStringList& values)
{
    const std::vector<XmlNode> items = ParameterItems(index);
    // Extra values or extra items are ignored: 3 items and 2 values set only the first two items.
    for (size_t i = 0; i < items.size() && i < static_cast<size_t>(values.size()); ++i) {
        XmlNode item = items[i];
        item.setAttribute(QStringLiteral("value"), values.at(static_cast<qsizetype>(i)));
    }
}

QString CSnippetList::ResourceIdentifier(int index) const
{
    const XmlNode node = snippet(index);
    return node.isNull() ? QString() : node.attribute(QStringLiteral("identifierref")).value_or(QString());
}

QString CSnippetList::ExpandedCode(int index, const QString& uniqueId) const
{
    QString code = childText(index, "code");
    for (const XmlNode& item : ParameterItems(index)) {
        const QString id = item.attribute(QStringLiteral("id")).value_or(QString());
        // An empty id would match between every two characters.
        if (!id.isEmpty())
            code.replace(id, item.attribute(QStringLiteral("value")).value_or(QString()));
    }
    // "%%ID%%" is replaced last, so an item value that contains it also gets the unique id.
    code.replace(QStringLiteral("%%ID%%"), uniqueId);
    return code;
}

bool ImportSnippetResource(CTemplates& templates, const QString& identifier, const QString& pageFolder)
{
    QStringList copied;
    templates.CopyResource(identifier, pageFolder, copied, false, false);
    // Success is judged only by the templates object's FailedCopies list being empty after the
    // copy.
    return templates.FailedCopies().isEmpty();
}
