#pragma once

// Linking a loose node into a libxml2 tree by hand. libxml2's own insertion
// calls (xmlAddChild and its siblings) merge adjacent text nodes and free the
// node they were given, which would leave a caller's handle to it dangling.

#include <libxml/tree.h>

namespace LibXml {

// Makes the unlinked child the last child of the parent.
void linkLast(xmlNodePtr parent, xmlNodePtr child);

// Makes the unlinked child the sibling just before the reference, which has a parent.
void linkBefore(xmlNodePtr reference, xmlNodePtr child);

} // namespace LibXml
