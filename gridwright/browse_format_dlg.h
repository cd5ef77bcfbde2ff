#pragma once

// The browse options of file-name cells (dialog 225): a check box per option
// bit; the preview edit takes the options at every click.

#include "platform/classlib/dialog.h"

#include <memory>

namespace Ui { class BrowseFormatDlg; }

class CBrowseFormatDlg : public CDialog
{
    Q_OBJECT
public:
    static constexpr uint32_t IDD = 225;
    // The option bits the dialog shows; others pass through unchanged.
    static constexpr uint32_t kShownBits = 0x1 | 0x8 | 0x10 | 0x20 | 0x40 | 0x80 | 0x100 | 0x400 | 0x800;

    explicit CBrowseFormatDlg(uint32_t options, QWidget* parent = nullptr);
    ~CBrowseFormatDlg() override;

    uint32_t m_options;

protected:
    bool DoDataExchange(bool saveAndValidate) override;

private:
    uint32_t readOptions() const;
    void applyPreview();

    std::unique_ptr<Ui::BrowseFormatDlg> m_ui;
};
