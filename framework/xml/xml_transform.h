#pragma once

// Stylesheet transforms (XSLT 1.0) of our documents. The stylesheet runs
// without the right to write files, create folders or reach the network;
// libxslt stays out of this header.

#include "framework/xml/xml_dom.h"

#include <QString>

// Transforms the node's document with the stylesheet document and gives the
// result as its output method serialises it (html, xml or text), as text.
// False when the stylesheet cannot be compiled or the transform fails; the
// error then holds libxslt's message, the line it names (0 when none) and
// the stylesheet's address.
bool XmlTransformNode(const XmlNode& source, const XmlDocument& stylesheet, QString* output,
                      XmlParseError* error = nullptr);
