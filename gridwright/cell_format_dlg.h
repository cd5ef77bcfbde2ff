#pragma once

// Cell formats (dialog 201): the table's formats in an editable list and the
// selected format's style bits, font and colours in a property grid built
// from "PROPERTIES.XML". The dialog edits copies; OK carries additions,
// deletions and changes into the table, Cancel leaves the table as it was.

#include "controls/propgrid/property_change_notifier.h"
#include "framework/widgets/vs_list_ctrl.h"
#include "platform/classlib/dialog.h"

#include <vector>

class CCellFormatItem;
class CGridModel;
class CVSListBox;
class CXmlPropertyGrid;

class CCellFormatDlg : public CDialog, public IPropertyChangeNotifier, public IVSListBoxNotifier
{
    Q_OBJECT
public:
    static constexpr uint32_t IDD = 201;
    static constexpr uint32_t kFormatInUse = 605;
    static constexpr uint32_t kTimesUsed = 606;
    // Ids of the description's rows: the style bits from here on, then the
    // font and the two colours.
    static constexpr uint32_t kFirstStyleRow = 2000;
    static constexpr uint32_t kFontRow = 101;
    static constexpr uint32_t kTextColorRow = 102;
    static constexpr uint32_t kBackColorRow = 103;

    explicit CCellFormatDlg(CGridModel& grid, QWidget* parent = nullptr);
    ~CCellFormatDlg() override;

    CVSListBox* GetFormatList() const { return m_list; }
    CXmlPropertyGrid* GetPropertyGrid() const { return m_properties; }

    // IPropertyChangeNotifier
    void DoPropertyExchange(CGridProperty* property) override;
    // IVSListBoxNotifier
    CVSListCtrlItem* CreateNewItem() override;
    void OnSelectionChanged(CVSListCtrlItem* item) override;
    bool OnBeforeRemoveItem(CVSListCtrlItem* item) override;

protected:
    bool OnInitDialog() override;
    // OK carries the list into the table.
    bool DoDataExchange(bool saveAndValidate) override;

private:
    struct Step
    {
        bool add;
        int index;
    };

    void updateItemText(CCellFormatItem* item) const;

    CGridModel& m_grid;
    CVSListBox* m_list = nullptr;
    CXmlPropertyGrid* m_properties = nullptr;
    CCellFormatItem* m_current = nullptr;
    // Additions and deletions in the order they were made, replayed on OK.
    std::vector<Step> m_steps;
};
