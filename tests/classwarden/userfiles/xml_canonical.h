#pragma once

// XML compared by content: elements with their attributes in order and
// their text, without white space between elements, comments or processing
// instructions; the "item" children of each "score" compared as a set.

#include "framework/xml/xml_dom.h"

#include <QString>

namespace UserFileFixture {

QString canonical(const XmlNode& node);
// The file's document element, canonical; an empty text when it does not load.
QString canonicalFile(const QString& path);

} // namespace UserFileFixture
