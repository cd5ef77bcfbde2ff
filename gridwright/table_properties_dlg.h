#pragma once

// Table properties (dialog 200): the table's counts, the first row's height
// and the grid-line colour. OK checks the values before they apply.

#include "gridwright/model/table_properties.h"
#include "platform/classlib/dialog.h"

#include <memory>

namespace Ui { class TablePropertiesDlg; }

class CTablePropertiesDlg : public CDialog
{
    Q_OBJECT
public:
    static constexpr uint32_t IDD = 200;

    explicit CTablePropertiesDlg(const CTableProperties& properties, QWidget* parent = nullptr);
    ~CTablePropertiesDlg() override;

    CTableProperties m_properties;

protected:
    bool DoDataExchange(bool saveAndValidate) override;

private:
    CTableProperties m_before;
    std::unique_ptr<Ui::TablePropertiesDlg> m_ui;
};
