#pragma once

// Draws the layouts that course pages name as tables: the layout control's
// object (its "LayoutFile" parameter) and the question pages' truth table
// (an object of type "application/x-tessaly-layout", the file in "data").
// The file is taken relative to the page and only inside the page's folder
// tree; a file that is missing or cannot be read whole gives nothing.

#include "framework/html/layout_table_source.h"

class CLayoutTableSource : public ILayoutTableSource
{
public:
    // Ready at once: the table is read when it is asked for.
    int32_t GetReadyState(const HtmlElement& object) override;
    // The style block and the table markup of the layout's table.
    std::optional<QString> CreateHtml(const HtmlElement& object) override;

    // The layout file an object names, as written in the page; empty when
    // it names none.
    static QString LayoutFileOf(const HtmlElement& object);
};

// Installs one process-wide CLayoutTableSource for the print transform.
// Programs that show or print course pages call it at start-up.
void RegisterLayoutTableSource();
