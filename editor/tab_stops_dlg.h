#pragma once

// Tabs (37004) of the source view: the tab size (151) from 1 to 16 and
// "Insert spaces" (301).

#include "platform/classlib/dialog.h"

#include <cstdint>
#include <memory>

namespace Ui { class TabStopsDlg; }

inline constexpr uint32_t IDD_TAB_STOPS = 37004;

class CTabStopsDlg : public CDialog
{
    Q_OBJECT
public:
    static constexpr int kMaxTabSize = 16;

    explicit CTabStopsDlg(QWidget* parent = nullptr);
    ~CTabStopsDlg() override;

    bool DoDataExchange(bool saveAndValidate) override;

    int m_tabSize = 2;
    bool m_insertSpaces = false;

private:
    std::unique_ptr<Ui::TabStopsDlg> m_ui;
};
