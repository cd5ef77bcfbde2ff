#pragma once

// Number format (dialog 207): custom (width, decimals, exponential) or
// automatic. Width and decimals are enabled only for a custom format.

#include "gridwright/model/number_format_fields.h"
#include "platform/classlib/dialog.h"

#include <memory>

namespace Ui { class NumberFormatDlg; }

class CNumberFormatDlg : public CDialog
{
    Q_OBJECT
public:
    static constexpr uint32_t IDD = 207;
    static constexpr int kMaxWidth = 64;
    static constexpr int kMaxDecimals = 30;

    // Starts from the format text (empty: the custom defaults).
    explicit CNumberFormatDlg(const QString& format, QWidget* parent = nullptr);
    ~CNumberFormatDlg() override;

    CNumberFormatFields m_fields;

protected:
    bool OnInitDialog() override;
    bool DoDataExchange(bool saveAndValidate) override;

private:
    void updateEnabling();

    std::unique_ptr<Ui::NumberFormatDlg> m_ui;
};
