#pragma once

// Page Setup (37002) of the source view's printing: header (151) and footer
// (152) texts and the four margins in centimetres (153 left, 154 right, 155
// top, 156 bottom), each a number not below 0.

#include "platform/classlib/dialog.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace Ui { class EditorPageSetupDlg; }

inline constexpr uint32_t IDD_EDITOR_PAGE_SETUP = 37002;

// What the source view prints with.
struct SourcePageSetup
{
    QString header;
    QString footer;
    double left = 2.0; // centimetres
    double right = 2.0;
    double top = 2.0;
    double bottom = 2.0;
};

class CEditorPageSetupDlg : public CDialog
{
    Q_OBJECT
public:
    explicit CEditorPageSetupDlg(QWidget* parent = nullptr);
    ~CEditorPageSetupDlg() override;

    bool DoDataExchange(bool saveAndValidate) override;

    SourcePageSetup m_setup;

private:
    std::unique_ptr<Ui::EditorPageSetupDlg> m_ui;
};
