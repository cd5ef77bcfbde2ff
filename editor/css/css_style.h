#pragma once
// One CSS declaration block as the texts of the properties the style pages
// edit. A text is the value as written; an empty text means the property is
// not set. The record never parses or checks values.

#include <QString>

#include <array>

using CssFourSides = std::array<QString, 4>; // top, right, bottom, left

class CCssStyle
{
public:
    QString fontFamily;
    QString fontSize;
    QString fontWeight;
    QString fontStyle;
    QString fontVariant;
    QString textTransform;
    QString color;
    bool underline = false;
    bool overline = false;
    bool lineThrough = false;
    bool blink = false;
    bool noDecoration = false;
    QString lineHeight;
    QString verticalAlign;
    QString textAlign;
    QString textIndent;
    QString whiteSpace;
    QString wordSpacing;
    QString letterSpacing;
    QString backgroundColor;
    QString backgroundImage;
    QString backgroundRepeat;
    QString backgroundAttachment;
    QString backgroundPositionX;
    QString backgroundPositionY;
    CssFourSides borderWidth;
    CssFourSides borderStyle;
    CssFourSides borderColor;
    bool sameBorderWidth = false;
    bool sameBorderStyle = false;
    bool sameBorderColor = false;
    CssFourSides padding;
    CssFourSides margin;
    bool samePadding = false;
    bool sameMargin = false;
    QString position;
    QString zIndex;
    QString width;
    QString height;
    QString top;
    QString right;
    QString bottom;
    QString left;
    QString visibility;
    QString display;
    QString styleFloat;
    QString clear;
    QString cursor;
    QString overflow;
    CssFourSides clip;
    QString pageBreakBefore;
    QString pageBreakAfter;
    QString listStyleType;
    QString listStyleImage;
    QString listStylePosition;
    QString tableLayout;
    QString borderCollapse;
    QString scrollbarBaseColor;
    QString scrollbarFaceColor;
    QString scrollbar3dLightColor;
    QString scrollbarShadowColor;
    QString scrollbarHighlightColor;
    QString scrollbarDarkShadowColor;
    QString scrollbarArrowColor;
    QString scrollbarTrackColor;
    QString behavior;
    QString filter;
    // Not a property: the folder or page address that picture paths are made
    // relative to.
    QString basePath;
};

// When the second, third and fourth text equal the first, empties them and
// returns true (four empty texts count as equal); otherwise changes nothing.
bool FoldFourSides(CssFourSides& sides);
