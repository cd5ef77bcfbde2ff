#pragma once

// Customize List of ActiveX Elements (3691): every registered control in a
// check list (401), the shown ones first and ticked. OK makes the ticked
// ones the catalogue's shown set and the others its hidden set.

#include "platform/classlib/dialog.h"

#include <cstdint>
#include <memory>

class CControlCatalogue;
class QListWidget;

namespace Ui { class ComponentCustomizeDlg; }

inline constexpr uint32_t IDD_COMPONENT_CUSTOMIZE = 3691;

class CComponentCustomizeDlg : public CDialog
{
    Q_OBJECT
public:
    CComponentCustomizeDlg(CControlCatalogue& catalogue, QWidget* parent = nullptr);
    ~CComponentCustomizeDlg() override;

    bool OnInitDialog() override;
    bool DoDataExchange(bool saveAndValidate) override;

    QListWidget* GetList() const;

private:
    CControlCatalogue& m_catalogue;
    std::unique_ptr<Ui::ComponentCustomizeDlg> m_ui;
};
