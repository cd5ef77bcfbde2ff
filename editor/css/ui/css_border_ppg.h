#pragma once

// The Border page: width, style and colour of the four sides, each group with
// its "Apply to all" box.

#include "editor/css/ui/css_property_page.h"

#include <memory>

namespace Ui { class CssBorderPPg; }

class CCssBorderPPg : public CCssPropertyPage
{
    Q_OBJECT
public:
    explicit CCssBorderPPg(CCssStyle* style, QWidget* parent = nullptr);
    ~CCssBorderPPg() override;

    bool OnInitDialog() override;

protected:
    bool DoDataExchange(bool save) override;

private:
    std::unique_ptr<Ui::CssBorderPPg> m_ui;
};
