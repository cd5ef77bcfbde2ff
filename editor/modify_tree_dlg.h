#pragma once

// Customize Files (3701), the file cleaner's dialog: the scope and the
// clean-up options in a property grid described by "/root/Cleaner" of the
// built-in "Properties.xml". The options reach the record as the person
// changes them; the caller takes record and scope after OK.

#include "controls/propgrid/property_change_notifier.h"
#include "editor/htmltools/cleaner_settings.h"
#include "platform/classlib/dialog.h"

#include <cstdint>
#include <memory>

class CXmlPropertyGrid;

namespace Ui { class ModifyTreeDlg; }

inline constexpr uint32_t IDD_MODIFY_TREE = 3701;

class CModifyTreeDlg : public CDialog, public IPropertyChangeNotifier
{
    Q_OBJECT
public:
    enum Scope : int32_t { CurrentPage = 0, EntireCourse = 1 };

    explicit CModifyTreeDlg(QWidget* parent = nullptr);
    ~CModifyTreeDlg() override;

    bool OnInitDialog() override;
    bool DoDataExchange(bool saveAndValidate) override;
    void DoPropertyExchange(CGridProperty* property) override;

    CXmlPropertyGrid* GetGrid() const { return m_grid; }

    CCleanerSettings m_settings;
    int32_t m_scope = CurrentPage;

private:
    std::unique_ptr<Ui::ModifyTreeDlg> m_ui;
    CXmlPropertyGrid* m_grid = nullptr;
};
