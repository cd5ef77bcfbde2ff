#pragma once

// Tree operations over the document helpers: copying nodes from any document
// into a target document, inserting after a node, and removing sets of nodes
// chosen by a query. Every failure throws CComException (see xml_helpers.h);
// what was changed before it stays changed.

#include "framework/xml/xml_dom.h"

#include <QString>

// A new node of the target document re-created from the source's type, name
// and value (elements and attributes by qualified name, specified attributes
// only, children when deep); not attached. None for a null source and for
// entity references, entities, documents, document types and notations.
XmlNode XmlImportNode(const XmlDocument& target, const XmlNode& source, bool deep);
void XmlCopyAttributes(const XmlDocument& target, const XmlNode& source, const XmlNode& destination);
// Appends copies of the source's children, in order.
void XmlCopyChildren(const XmlDocument& target, const XmlNode& source, const XmlNode& destination, bool deep);
// Inserts copies of the source's children, in order, directly after the
// reference node.
void XmlInsertChildrenAfter(const XmlDocument& target, const XmlNode& source, const XmlNode& reference, bool deep);
// A null reference, or the last child, appends.
XmlNode XmlInsertChildAfter(const XmlNode& parent, const XmlNode& newChild, const XmlNode& referenceChild);
XmlNode XmlInsertSiblingAfter(const XmlNode& node, const XmlNode& newNode);
// Removes every node of the list from the parent; a null list does nothing.
void XmlRemoveListFromParent(const XmlNode& parent, const XmlNodeList& list);
// Removes from the node every node the query selects below it (the query
// has to select children of the node).
void XmlRemoveChildren(const XmlNode& node, const QString& query);
// Removes every node the query selects in the document; a parent left with
// neither child nodes nor attributes goes too, unless it is the document
// element. Only one level is pruned.
void XmlRemoveAllMatching(const XmlDocument& document, const QString& query);
