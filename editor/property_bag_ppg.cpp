/*
 * Shows a property bag as a grid page. Each row wraps one bag item by its index and writes an
 * edited value back into that item. The constructor lays out a placeholder, and OnInitDialog puts
 * the grid in its place once, with one row per item.
 */
#include "editor/property_bag_ppg.h"

#include "editor/htmltools/property_bag.h"
#include "platform/classlib/message_box.h"

#include <QFrame>
#include <QVBoxLayout>

// The row keeps the bag by reference and the item by index, so the bag must outlive the grid and
// keep its items in place.
CPropertyBagItem::CPropertyBagItem(CPropertyGrid* grid, CPropertyBag& bag, qsizetype index)
    : CGridItem(grid, bag.Items().at(index).name)
    , m_bag(bag)
    , m_index(index)
{
    CPropVariant text = bag.Items().at(index).value;
    // A value that cannot be changed to a string shows the "Unable to display" text instead.
    m_strValue = text.ChangeType(VT_BSTR) ? text.bstrVal : LoadResourceString(IDS_UNABLE_TO_DISPLAY);
}

bool CPropertyBagItem::Edit(const QRect& valueRect, int clickOffset)
{
    if (!CGridItem::Edit(valueRect, clickOffset))
        return false;
    // Only an edit the grid item marks as modified reaches the bag, and always as text, whatever
    // type the value had before.
    if (IsModified())
        m_bag.SetItemValue(m_index, CPropVariant::Text(m_strValue));
    return true;
}

CPropertyBagPPg::CPropertyBagPPg(CPropertyBag* bag, QWidget* parent)
    : CDialog(IDD_PROPERTY_BAG_PAGE, parent)
    , m_bag(bag)
{
    // The page is the grid alone: a placeholder that the grid takes over.
    auto* layout = new QVBoxLayout(this);
    auto* placeholder = new QFrame(this);
    placeholder->setObjectName(ObjectNameOf(901));
    placeholder->setMinimumSize(300, 200);
    layout->addWidget(placeholder);
}

bool CPropertyBagPPg::OnInitDialog()
{
    // The grid is created on the first call only; later calls go straight to the base init.
    if (!m_grid) {
        m_grid = new CPropertyGridCtrl(this);
        m_grid->CreateFromDlgItem(901, this);
        if (m_bag) {
            for (qsizetype i = 0; i < m_bag->Items().size(); ++i)
                m_grid->m_items.push_back(new CPropertyBagItem(m_grid, *m_bag, i));
        }
        // No row is current at first; scroll range and name column are fitted once all rows exist.
        m_grid->SetCurrentItem(nullptr);
        m_grid->UpdateScrollBar();
        m_grid->FitNameColumn();
    }
    return CDialog::OnInitDialog();
}
