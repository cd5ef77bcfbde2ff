#pragma once

// Models (dialog 209): the chart's curve entries in an editable list with
// the selected entry's table series and Y axis. The dialog edits its own
// entries, which the caller made as copies; after OK it hands them back in
// the list's order, after Cancel they are dropped with the rows.

#include "framework/widgets/vs_list_ctrl.h"
#include "gridwright/model_entry_fields.h"
#include "gridwright/model/model_info.h"
#include "platform/classlib/dialog.h"

#include <functional>
#include <memory>
#include <vector>

class CModelListItem;
class CVSListBox;

class CModelDialog : public CDialog, public IVSListBoxNotifier
{
    Q_OBJECT
public:
    static constexpr uint32_t IDD = 209;
    using Entries = std::vector<std::shared_ptr<CModelInfo>>;
    // Asks for a new entry's kind and name; false when the user cancelled.
    using NewModelAsker = std::function<bool(int& kind, QString& name)>;

    CModelDialog(Entries entries, int yAxisCount, QWidget* parent = nullptr);
    ~CModelDialog() override;

    // The entries in the list's order after OK.
    Entries TakeEntries() { return std::move(m_entries); }
    // The dialog that asks for a new entry (by default the add dialog).
    void SetNewModelAsker(NewModelAsker asker) { m_askNewModel = std::move(asker); }
    CVSListBox* GetModelList() const { return m_list; }

    // IVSListBoxNotifier
    CVSListCtrlItem* CreateNewItem() override;
    bool OnBeforeLeaveItem(CVSListCtrlItem* item) override;
    void OnSelectionChanged(CVSListCtrlItem* item) override;
    bool OnBeforeRemoveItem(CVSListCtrlItem* item) override;
    // The style dialog of the entry's kind.
    void OnShowItemProperties(CVSListCtrlItem* item) override;

protected:
    bool OnInitDialog() override;
    bool DoDataExchange(bool saveAndValidate) override;

private:
    // The fields into the current entry (save) or from it; false when a
    // number field holds no integer.
    bool exchangeFields(bool save);

    Entries m_entries;
    int m_yAxisCount;
    NewModelAsker m_askNewModel;
    CVSListBox* m_list = nullptr;
    CModelListItem* m_current = nullptr;
    CModelEntryFields m_fields;
};
