#pragma once

// Go To (37003) of the source view: a line number (151) from 1 to 32000.

#include "platform/classlib/dialog.h"

#include <cstdint>
#include <memory>

namespace Ui { class GotoDialog; }

inline constexpr uint32_t IDD_GOTO = 37003;

class CGotoDialog : public CDialog
{
    Q_OBJECT
public:
    static constexpr int kMaxLine = 32000;

    explicit CGotoDialog(QWidget* parent = nullptr);
    ~CGotoDialog() override;

    bool DoDataExchange(bool saveAndValidate) override;

    int m_line = 1;

private:
    std::unique_ptr<Ui::GotoDialog> m_ui;
};
