#pragma once

// The dialog that asks for one line of text (dialog 3005: prompt 101, edit
// 151, OK, Cancel). A prompt longer than its line wraps, and the dialog grows
// by the height it needs.

#include "platform/classlib/dialog.h"

#include <QString>

#include <memory>

namespace Ui { class LineInputDlg; }

class CLineInputDialog : public CDialog
{
    Q_OBJECT
public:
    static constexpr uint32_t IDD = 3005;

    // titleId 0: the application's name as caption; promptId 0: the
    // template's prompt stays.
    CLineInputDialog(uint32_t titleId, uint32_t promptId, QWidget* parent = nullptr);
    ~CLineInputDialog() override;

    QString m_strText;

    bool OnInitDialog() override;

protected:
    bool DoDataExchange(bool saveAndValidate) override;

private:
    std::unique_ptr<Ui::LineInputDlg> m_ui;
    uint32_t m_titleId;
    uint32_t m_promptId;
};

// Runs the dialog on the text; true on OK with the edited text copied back,
// false with the text unchanged.
bool ShowLineInputDialog(uint32_t titleId, uint32_t promptId, QString& text, QWidget* parent = nullptr);
