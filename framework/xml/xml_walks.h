#pragma once

// Walks of the tree that stop early, beside XmlElementsNamed.

#include "framework/xml/xml_dom.h"

#include <QString>

#include <functional>

// The first element below the node, in document order, among those
// XmlElementsNamed would list, that `accept` takes; the walk stops there. A
// null node when none is taken.
XmlNode XmlFirstElementNamed(const XmlNode& node, const QString& name, const QString& parentName,
                             const std::function<bool(const XmlNode&)>& accept);
