#pragma once

#include "framework/xml/xml_dom.h"

// Whether the node holds nothing but white-space text: manifests are loaded
// with white space preserved, so an element emptied of its last child still
// holds the indentation around it.
bool HoldsOnlyWhiteSpace(const XmlNode& node);
