#pragma once

// The attribute grid of an element's property sheet: one row per attribute
// (or per event handler), name and value, the value typed in place. Edits
// only mark their rows; ApplyChanges writes the marked rows to the element.

#include "controls/propview/property_grid.h"
#include "platform/html/html_dom.h"

class CHtmlPropertyGrid : public CPropertyGridCtrl
{
    Q_OBJECT
public:
    explicit CHtmlPropertyGrid(QWidget* parent = nullptr);

    // Shows the element's attributes whose names do not begin with "on", or
    // with events only those that do: rows with a value first, each group
    // by name (exact comparison). The element is kept for ApplyChanges.
    void LoadAttributes(const HtmlElement& element, bool events);
    // Writes every changed row to the element, in grid order (an emptied
    // value removes its attribute), and clears its mark.
    void ApplyChanges();
    const HtmlElement& GetElement() const { return m_element; }
    // Whether a row was changed since the load.
    bool HasChanges() const;

    // A taken edit changes nothing yet, and values are only typed in.
    void OnItemChanged(CGridItemBase*) override {}
    void OnItemClicked(CGridItemBase*) override {}

private:
    HtmlElement m_element;
};
