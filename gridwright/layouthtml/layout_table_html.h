#pragma once

// A table as HTML for a page: a scoped style block with one rule per format
// in use, and the table markup whose editable text and number cells are
// input fields, whose check boxes and radio buttons are inputs, and whose
// headings and protected cells are their text.

#include <QString>

class CGridModel;

class CLayoutTableHtml
{
public:
    // "<style scoped>" ... "</style>", each line ended by CR LF.
    static QString StyleBlock(const CGridModel& grid);
    // "<table class="DivorIved" id="...">" ... "</table>". The identifier is
    // written as given: callers allow no character that could leave the
    // attribute. Cell texts in attribute values have their quotes escaped.
    static QString TableMarkup(const CGridModel& grid, const QString& tableId);
    // The colour as "#RRGGBB".
    static QString CssColour(uint32_t colorRef);
};
