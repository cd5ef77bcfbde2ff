/*
 * Checks whether the four side texts of a box property agree and, if so, keeps only the first.
 */
#include "editor/css/css_style.h"

bool FoldFourSides(CssFourSides& sides)
{
    if (sides[1] != sides[0] || sides[2] != sides[0] || sides[3] != sides[0])
        return false;
    sides[1].clear();
    sides[2].clear();
    sides[3].clear();
    return true;
}
