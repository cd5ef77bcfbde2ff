#pragma once

// The rows of an element's attribute sheet: its attributes (or only its
// event handlers), those with a value first, each group by name, and the
// writing back of one edited row.

#include "platform/html/html_dom.h"

#include <QList>
#include <QString>

struct ElementAttributeRow
{
    QString name;
    QString value;
};

// Attributes whose names begin with "on" are the event handlers; events
// chooses them, else all others. Rows with a value come before rows without;
// within each group names ascend by exact comparison (upper case first).
QList<ElementAttributeRow> ElementAttributeRows(const HtmlElement& element, bool events);

// Writes an edited row: an empty value removes the attribute.
void ApplyElementAttributeRow(HtmlElement element, const ElementAttributeRow& row);
