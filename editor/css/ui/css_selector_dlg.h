#pragma once

// The class name of the style builder's Create Style, and whether its rule
// applies to every element (".name") or to the element's tag only
// ("TAG.name"). An empty name is allowed (the builder makes one); any
// other must be a CSS identifier, else the dialog says so and stays open.

#include "platform/classlib/dialog.h"

#include <memory>

namespace Ui { class CssSelectorDlg; }

class CCssSelectorDlg : public CDialog
{
    Q_OBJECT
public:
    explicit CCssSelectorDlg(QWidget* parent = nullptr);
    ~CCssSelectorDlg() override;

    QString m_name;
    bool m_globalTemplate = false;

protected:
    bool DoDataExchange(bool save) override;

private:
    std::unique_ptr<Ui::CssSelectorDlg> m_ui;
};
