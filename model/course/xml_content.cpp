/*
 * Tells whether every child of a node is white-space text; a node with no children passes.
 */
#include "model/course/xml_content.h"

#include "framework/xml/xml_helpers.h"

bool HoldsOnlyWhiteSpace(const XmlNode& node)
{
    for (XmlNode child = node.firstChild(); child; child = child.nextSibling()) {
        // Any child that is not text fails, such as an element or a comment.
        if (child.nodeType() != XmlNodeType::Text || !child.text().trimmed().isEmpty())
            return false;
    }
    return true;
}
