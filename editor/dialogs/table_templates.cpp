/*
 * Reads the table templates from the templates document and turns one of them into table markup.
 * Each call selects "//tables/table" again, so an index is a template's position in document
 * order, and Names, Description and BuildHtml agree on it while the document stays the same.
 * BuildHtml joins the text of a template's pieces: pre, an optional head row, row patterns and
 * cell patterns taken in turn by modulo, then post.
 */
#include "editor/dialogs/table_templates.h"

#include "framework/xml/xml_helpers.h"

#include <stdexcept>
#include <utility>

namespace {

const QString kTemplatesQuery = QStringLiteral("//tables/table");

QString childText(const XmlNode& node, const char* name)
{
    // Only the first match counts, so a second pre or post in a pattern is ignored.
    return XmlGetText(XmlSelectSingleNode(node, QString::fromLatin1(name)));
}

QList<XmlNode> childElements(const XmlNode& node, const char* name)
{
    QList<XmlNode> nodes;
    const XmlNodeList list = XmlSelectNodes(node, QString::fromLatin1(name));
    for (int32_t i = 0; i < XmlGetLength(list); ++i)
        nodes.append(XmlGetItem(list, i));
    return nodes;
}

} // namespace

CTableTemplates::CTableTemplates(XmlDocument document)
    : m_document(std::move(document))
{
}

XmlNode CTableTemplates::templateAt(int32_t index) const
{
    // A negative index and a null document both give the null node, on which BuildHtml throws.
    if (m_document.isNull() || index < 0)
        return {};
    return XmlGetItem(XmlSelectNodes(m_document, kTemplatesQuery), index);
}

QStringList CTableTemplates::Names() const
{
    QStringList names;
    if (m_document.isNull())
        return names;
    const XmlNodeList list = XmlSelectNodes(m_document, kTemplatesQuery);
    for (int32_t i = 0; i < XmlGetLength(list); ++i)
        names << XmlGetAttribute(XmlGetItem(list, i), QStringLiteral("name"));
    return names;
}

QString CTableTemplates::Description(int32_t index) const
{
    return XmlGetAttribute(templateAt(index), QStringLiteral("ldesc"));
}

QString CTableTemplates::PlainHtml(int32_t columns, int32_t rows)
{
    QString row = QStringLiteral("<tr>");
    for (int32_t j = 0; j < columns; ++j)
        row += QStringLiteral("<td></td>");
    row += QStringLiteral("</tr>");
    // A columns or rows value of 0 or less adds no cells or rows. For example, PlainHtml(2, 1) is
    // <table width="100%"><tr><td></td><td></td></tr></table>.
    QString html = QStringLiteral("<table width=\"100%\">");
    for (int32_t i = 0; i < rows; ++i)
        html += row;
    return html + QStringLiteral("</table>");
}

QString CTableTemplates::BuildHtml(int32_t templateIndex, int32_t columns, int32_t rows) const
{
    // Only -1 picks the plain table; any other negative index reaches templateAt and throws.
    if (templateIndex == -1)
        return PlainHtml(columns, rows);
    const XmlNode table = templateAt(templateIndex);
    if (!table)
        throw std::invalid_argument("no table template at that index");
    const XmlNode pre = XmlSelectSingleNode(table, QStringLiteral("pre"));
    const XmlNode post = XmlSelectSingleNode(table, QStringLiteral("post"));
    const QList<XmlNode> rowPatterns = childElements(table, "row");
    const QList<XmlNode> cellPatterns = childElements(table, "cell");
    const XmlNode head = XmlSelectSingleNode(table, QStringLiteral("head"));
    const QList<XmlNode> headCells = head ? childElements(head, "cell") : QList<XmlNode>();
    // The patterns and head cells are checked to be non-empty here, so the modulo below never
    // divides by zero.
    if (!pre || !post || rowPatterns.isEmpty() || cellPatterns.isEmpty() || (head && headCells.isEmpty()))
        throw std::invalid_argument("incomplete table template");

    QString html = XmlGetText(pre);
    int32_t first = 0;
    // The head is written even when rows is 0 or less, so a template with a head always yields at
    // least one row.
    if (head) {
        html += childText(head, "pre");
        for (int32_t j = 0; j < columns; ++j)
            html += XmlGetText(headCells.at(j % headCells.size()));
        html += childText(head, "post");
        // The head takes the place of the first row, so rows counts it: rows 3 with a head gives
        // the head plus two pattern rows.
        first = 1;
    }
    for (int32_t i = first; i < rows; ++i) {
        // Row patterns cycle by the row's own index, with the head counted: with a head and two
        // patterns, rows 1, 2 and 3 use patterns 1, 0 and 1.
        const XmlNode& pattern = rowPatterns.at(i % rowPatterns.size());
        html += childText(pattern, "pre");
        for (int32_t j = 0; j < columns; ++j)
            html += XmlGetText(cellPatterns.at(j % cellPatterns.size()));
        html += childText(pattern, "post");
    }
    return html + XmlGetText(post);
}
