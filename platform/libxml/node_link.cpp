/*
 * Splices an unlinked libxml2 node into a tree by setting the parent, children, last, prev and
 * next pointers directly, so no text nodes are merged and no node is freed.
 */
#include "platform/libxml/node_link.h"

namespace LibXml {

void linkLast(xmlNodePtr parent, xmlNodePtr child)
{
    child->parent = parent;
    child->next = nullptr;
    child->prev = parent->last;
    if (parent->last)
        parent->last->next = child;
    else
        parent->children = child;
    parent->last = child;
}

void linkBefore(xmlNodePtr reference, xmlNodePtr child)
{
    child->parent = reference->parent;
    child->next = reference;
    child->prev = reference->prev;
    if (reference->prev)
        reference->prev->next = child;
    else
        reference->parent->children = child;
    // The reference stays after the child, so the parent's last pointer needs no change.
    reference->prev = child;
}

} // namespace LibXml
