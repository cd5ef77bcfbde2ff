#pragma once

// A page of an element's property sheet (3667): the element's attributes,
// or its event handlers, in an attribute grid put in place of the page's
// placeholder (901). Nothing changes the element until the sheet's owner
// calls ApplyChanges of the grid after OK.

#include "platform/classlib/dialog.h"
#include "platform/html/html_dom.h"

class CHtmlPropertyGrid;

class CHtmlPropertiesPPg : public CDialog
{
    Q_OBJECT
public:
    static constexpr uint32_t IDD = 3667;
    static constexpr uint32_t IDC_GRID = 901;

    // The page's title is string 908 ("Attributes") or 909 ("Events").
    CHtmlPropertiesPPg(const HtmlElement& element, bool attributes, QWidget* parent = nullptr);

    uint32_t GetTitleId() const { return m_attributes ? 908 : 909; }
    // Null until the page was first shown.
    CHtmlPropertyGrid* GetGrid() const { return m_grid; }

    // Puts the element's tag name in place of "%s" in the sheet's caption,
    // makes the grid and fills it.
    bool OnInitDialog() override;

private:
    HtmlElement m_element;
    bool m_attributes;
    CHtmlPropertyGrid* m_grid = nullptr;
};
