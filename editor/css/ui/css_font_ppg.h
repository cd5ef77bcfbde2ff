#pragma once

// The Font page: family (the installed families in an editable list), style,
// variant, size, weight, case, colour and the five text-decoration flags.

#include "editor/css/ui/css_property_page.h"

#include <memory>

namespace Ui { class CssFontPPg; }

class CCssFontPPg : public CCssPropertyPage
{
    Q_OBJECT
public:
    explicit CCssFontPPg(CCssStyle* style, QWidget* parent = nullptr);
    ~CCssFontPPg() override;

    bool OnInitDialog() override;

protected:
    bool DoDataExchange(bool save) override;

private:
    std::unique_ptr<Ui::CssFontPPg> m_ui;
};
