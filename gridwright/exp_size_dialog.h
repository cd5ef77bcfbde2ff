#pragma once

// The picture size dialogs: width and height in millimetres (3017, up to
// 320) or in pixels (3018, up to 1000), each at least 10.

#include "platform/classlib/dialog.h"

#include <memory>

namespace Ui { class ExpSizeDialog; }
class CExportFormat;

class CExpSizeDialog : public CDialog
{
    Q_OBJECT

public:
    static constexpr uint32_t IDD_MILLIMETRES = 3017;
    static constexpr uint32_t IDD_PIXELS = 3018;
    static constexpr int kMinimum = 10;

    CExpSizeDialog(uint32_t dialogId, int maximum, QWidget* parent = nullptr);
    ~CExpSizeDialog() override;

    int m_nWidth = 0;
    int m_nHeight = 0;
    int GetMaximum() const { return m_nMaximum; }

protected:
    bool DoDataExchange(bool saveAndValidate) override;

private:
    // The edit's number; false, after the message, when it is none or out of range.
    bool readSize(uint32_t controlId, int& value);

    int m_nMaximum;
    std::unique_ptr<Ui::ExpSizeDialog> m_ui;
};

// The format's size dialog on its width and height; OK stores them. False
// when the format has none or the user cancelled.
bool EditExportFormatSettings(CExportFormat& format, QWidget* parent = nullptr);
