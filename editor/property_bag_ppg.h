#pragma once

// The Parameter page (3692) of an embedded object's properties: one grid row
// per item of the object's property bag, its name and its value as text
// ("Unable to display" when it has none). A row the person changes gives its
// item the new text as a string value. Without a bag (the element has no
// control object) the grid has no rows.

#include "controls/propview/property_grid.h"
#include "platform/classlib/dialog.h"

#include <cstdint>

class CPropertyBag;

inline constexpr uint32_t IDD_PROPERTY_BAG_PAGE = 3692;
inline constexpr uint32_t IDS_UNABLE_TO_DISPLAY = 844;

// A grid row for one item of a bag.
class CPropertyBagItem : public CGridItem
{
public:
    CPropertyBagItem(CPropertyGrid* grid, CPropertyBag& bag, qsizetype index);
    // The grid item's edit; a taken change becomes the item's value.
    bool Edit(const QRect& valueRect, int clickOffset) override;

private:
    CPropertyBag& m_bag;
    qsizetype m_index;
};

class CPropertyBagPPg : public CDialog
{
    Q_OBJECT
public:
    explicit CPropertyBagPPg(CPropertyBag* bag, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    CPropertyGridCtrl* GetGrid() const { return m_grid; }

private:
    CPropertyBag* m_bag;
    CPropertyGridCtrl* m_grid = nullptr;
};
