#pragma once

// Writes a new version of an element into the element a file holds while
// keeping what the author wrote: children that did not change keep their
// bytes and their place, the k-th child of a name (and ident) stands for the
// k-th child of that name in the new version, a new child is written behind the last of
// its name, indented like its neighbours, and a child that went takes its
// line with it. Databases are kept under version control and compared by
// hand, so a save must not touch what nobody edited.

#include "framework/xml/xml_dom.h"

#include <QList>
#include <QString>

#include <utility>

struct LayoutMergeReport
{
    // Attributes that the new version has and an element already there did
    // not: the caller may drop those that only restate a default.
    QList<std::pair<XmlNode, QString>> addedAttributes;
    // Elements written into an element already there, in document order.
    QList<XmlNode> addedElements;
};

// Makes `target` hold what `source` holds (attributes, child elements, text),
// changing only what differs. Children with an "ident" attribute stand for
// the target's children of the same name and ident. Both are elements of the
// same document; the source is only read.
void MergeKeepingLayout(const XmlNode& target, const XmlNode& source, LayoutMergeReport* report = nullptr);

// Inserts the node before the reference (appends without one), on a line of
// its own indented like its neighbours when the parent lays out its children
// one a line.
void InsertKeepingLayout(const XmlNode& parent, const XmlNode& node, const XmlNode& reference);

// Moves the node before the reference of the parent (to its end without
// one), its line going with it.
void MoveKeepingLayout(const XmlNode& node, const XmlNode& parent, const XmlNode& reference);

// A deep copy of the node inserted as InsertKeepingLayout does, its inner
// lines indented for where it stands; returns the copy.
XmlNode CopyKeepingLayout(const XmlNode& node, const XmlNode& parent, const XmlNode& reference);

// Removes the child element together with the white space that indents it.
void RemoveKeepingLayout(const XmlNode& parent, const XmlNode& child);
