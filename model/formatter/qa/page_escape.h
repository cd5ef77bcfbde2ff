#pragma once

// Values that the question pages put into attributes and script strings,
// escaped for that place. The format file names the place ("$!v(...)" for an
// attribute value, "$!s(...)" for a script string inside an attribute or a
// script block); every question and page tag goes through these two.

#include <QString>
#include <QStringView>

namespace PageEscape {

// The value of a double- or single-quoted HTML attribute: "&", "<", ">",
// both quotes and line breaks as character references.
QString Attribute(QStringView value);

// The body of a JavaScript string literal in either quote that may stand in
// an HTML attribute or a script element: backslash, quotes, "&", "<", ">",
// line breaks, control characters and the two line separators as escapes, so
// the result holds no character that either context treats specially.
QString ScriptString(QStringView value);

} // namespace PageEscape
