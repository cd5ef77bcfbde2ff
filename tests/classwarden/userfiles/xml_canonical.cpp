/*
 * Reduces an XML document to one string so that two documents can be compared by content.
 * canonical walks the node tree recursively: each element is written with its attributes in
 * document order and its children's strings joined, text is escaped, and nodes that are neither
 * elements nor text vanish. canonicalFile loads a file with white space preserved, so that
 * canonical alone decides which text to drop, and gives an empty string when loading fails.
 */
#include "tests/classwarden/userfiles/xml_canonical.h"

#include "framework/xml/xml_helpers.h"

#include <QStringList>

namespace UserFileFixture {

QString canonical(const XmlNode& node)
{
    if (node.nodeType() == XmlNodeType::Text || node.nodeType() == XmlNodeType::CDataSection) {
        const QString text = node.text();
        // Text made only of white space is dropped, so indentation between elements never counts;
        // other text keeps its spaces.
        return text.trimmed().isEmpty() ? QString() : text.toHtmlEscaped();
    }
    if (!node.isElement())
        return {};
    QString out = QLatin1Char('<') + node.nodeName();
    const XmlNamedNodeMap attributes = node.attributes();
    for (int32_t i = 0; i < attributes.length(); ++i) {
        const XmlNode a = attributes.item(i);
        out += QStringLiteral(" %1=\"%2\"").arg(a.nodeName(), a.nodeValue().toString().toHtmlEscaped());
    }
    out += QLatin1Char('>');
    QStringList children;
    for (XmlNode child = node.firstChild(); child; child = child.nextSibling())
        children.append(canonical(child));
    // A results map has no order.
    if (node.nodeName() == QLatin1String("score"))
        children.sort();
    return out + children.join(QString()) + QStringLiteral("</%1>").arg(node.nodeName());
}

QString canonicalFile(const QString& path)
{
    XmlDocument document;
    XmlCreateDocument(document);
    XmlSetPreserveWhiteSpace(document, true);
    if (!XmlLoadFile(document, path, false))
        return {};
    return canonical(document.documentElement());
}

} // namespace UserFileFixture
