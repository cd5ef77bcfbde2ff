/*
 * Re-creates nodes of any document inside a target document by type, name and value instead of
 * cloning them, so XmlImportNode, XmlCopyAttributes and XmlCopyChildren call one another
 * recursively for elements, attributes and fragments. Insertion after a node is done by inserting
 * before its next sibling, or appending when there is none. Removal takes the node list a query
 * gives and detaches each item from its parent, and XmlRemoveAllMatching also prunes a parent the
 * removal left empty. Failures surface through CheckXmlResult or the helpers of xml_helpers.h.
 */
#include "framework/xml/xml_node_copy.h"

#include "framework/xml/xml_helpers.h"

namespace {

// A null target is reported as the pointer failure through CheckXmlResult before any create call
// touches it; otherwise the same handle comes back.
XmlDocument writable(const XmlDocument& document)
{
    if (document.isNull())
        CheckXmlResult(XmlHr::Pointer);
    return document;
}

// Turns a create call's result code into a throw on failure, so each case can create and return in
// one expression. The node is taken by reference, so it is read after the create call has filled
// it through its out-parameter, whatever order the arguments are evaluated in.
XmlNode created(HRESULT hr, const XmlNode& node)
{
    CheckXmlResult(hr);
    return node;
}

} // namespace

XmlNode XmlImportNode(const XmlDocument& target, const XmlNode& source, bool deep)
{
    if (source.isNull())
        return {};
    XmlDocument doc = writable(target);
    XmlNode copy;
    switch (source.nodeType()) {
    case XmlNodeType::Element:
        // Attributes are copied onto the new element before its children, and only a deep import
        // descends.
        copy = XmlCreateElement(doc, source.nodeName());
        XmlCopyAttributes(doc, source, copy);
        if (deep)
            XmlCopyChildren(doc, source, copy, true);
        return copy;
    case XmlNodeType::Attribute:
        copy = created(doc.createAttribute(source.nodeName(), &copy), copy);
        // The value lives in the attribute's text children.
        XmlCopyChildren(doc, source, copy, true);
        return copy;
    case XmlNodeType::Text:
        return created(doc.createTextNode(source.nodeValue().toString(), &copy), copy);
    case XmlNodeType::CDataSection:
        return created(doc.createCDATASection(source.nodeValue().toString(), &copy), copy);
    case XmlNodeType::Comment:
        return created(doc.createComment(source.nodeValue().toString(), &copy), copy);
    case XmlNodeType::ProcessingInstruction:
        return created(doc.createProcessingInstruction(source.nodeName(), source.nodeValue().toString(), &copy), copy);
    case XmlNodeType::DocumentFragment:
        copy = created(doc.createDocumentFragment(&copy), copy);
        if (deep)
            XmlCopyChildren(doc, source, copy, true);
        return copy;
    // A null result here is skipped by XmlCopyChildren and XmlInsertChildrenAfter, so such
    // children simply vanish from a copy.
    default:
        return {};
    }
}

void XmlCopyAttributes(const XmlDocument& target, const XmlNode& source, const XmlNode& destination)
{
    // Namespace declarations are attributes as written, too.
    XmlNode element = destination;
    for (const auto& [name, uri] : source.namespaceDeclarations())
        CheckXmlResult(element.setAttribute(name, uri));
    const XmlNamedNodeMap from = XmlGetAttributes(source);
    XmlNamedNodeMap to = XmlGetAttributes(destination);
    const int32_t count = from.length();
    for (int32_t i = 0; i < count; ++i) {
        const XmlNode attribute = from.item(i);
        // An attribute that is not specified was not written in the source, so it is not carried
        // over as if it had been.
        if (!attribute.specified())
            continue;
        // The attribute case of XmlImportNode copies the value's text children; setNamedItem then
        // replaces any attribute of the same name already on the destination.
        const XmlNode copy = XmlImportNode(target, attribute, true);
        CheckXmlResult(to.setNamedItem(copy));
    }
}

void XmlCopyChildren(const XmlDocument& target, const XmlNode& source, const XmlNode& destination, bool deep)
{
    // Copies are appended one by one in sibling order, so the destination ends with the source's
    // children in the same order.
    for (XmlNode child = XmlGetFirstChild(source); child; child = XmlGetNextSibling(child)) {
        const XmlNode copy = XmlImportNode(target, child, deep);
        if (copy)
            XmlAppendChild(destination, copy);
    }
}

void XmlInsertChildrenAfter(const XmlDocument& target, const XmlNode& source, const XmlNode& reference, bool deep)
{
    XmlNode insertionPoint = reference;
    for (XmlNode child = XmlGetFirstChild(source); child; child = XmlGetNextSibling(child)) {
        const XmlNode copy = XmlImportNode(target, child, deep);
        if (copy)
            insertionPoint = XmlInsertSiblingAfter(insertionPoint, copy);
    }
}

XmlNode XmlInsertChildAfter(const XmlNode& parent, const XmlNode& newChild, const XmlNode& referenceChild)
{
    // Inserting after a child means inserting before its next sibling; with no next sibling, or no
    // reference at all, appending is the same thing.
    const XmlNode next = referenceChild.isNull() ? XmlNode() : XmlGetNextSibling(referenceChild);
    if (next.isNull())
        return XmlAppendChild(parent, newChild);
    return XmlInsertBefore(parent, newChild, next);
}

XmlNode XmlInsertSiblingAfter(const XmlNode& node, const XmlNode& newNode)
{
    return XmlInsertChildAfter(XmlGetParentNode(node), newNode, node);
}

void XmlRemoveListFromParent(const XmlNode& parent, const XmlNodeList& list)
{
    const int32_t count = XmlGetLength(list);
    // Each item is removed from the given parent; an item that is not its child makes
    // XmlRemoveChild throw, and the items removed before it stay removed.
    for (int32_t i = 0; i < count; ++i)
        XmlRemoveChild(parent, XmlGetItem(list, i));
}

void XmlRemoveChildren(const XmlNode& node, const QString& query)
{
    XmlRemoveListFromParent(node, XmlSelectNodes(node, query));
}

void XmlRemoveAllMatching(const XmlDocument& document, const QString& query)
{
    const XmlNodeList list = XmlSelectNodes(document, query);
    // The document element is read once before removals, so it is spared by the pruning below even
    // when emptied.
    const XmlNode root = document.documentElement();
    const int32_t count = XmlGetLength(list);
    for (int32_t i = 0; i < count; ++i) {
        const XmlNode item = XmlGetItem(list, i);
        const XmlNode parent = XmlGetParentNode(item);
        XmlRemoveChild(parent, item);
        // Example: the query selects the only b in root/a/b; b goes, a is left with no children
        // and no attributes, so a is removed from root as well, but root's own parent is never
        // examined.
        if (parent == root || XmlHasChildNodes(parent))
            continue;
        if (parent.attributes().length() > 0)
            continue;
        const XmlNode grandparent = parent.parentNode();
        if (grandparent)
            XmlRemoveChild(grandparent, parent);
    }
}
