#pragma once
// The script names of style properties ("fontFamily", "styleFloat",
// "scrollbar3dLightColor") as the CSS names a declaration block holds.

#include <QString>

class CssEngineNames
{
public:
    // A name that already has the CSS form ("font-family") is returned lower-cased.
    static QString ToCssName(const QString& engineName);
};
