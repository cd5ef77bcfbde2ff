#pragma once

// The Box page: padding and margin of the four sides, each with its "Apply to
// all" box.

#include "editor/css/ui/css_property_page.h"

#include <memory>

namespace Ui { class CssBoxPPg; }

class CCssBoxPPg : public CCssPropertyPage
{
    Q_OBJECT
public:
    explicit CCssBoxPPg(CCssStyle* style, QWidget* parent = nullptr);
    ~CCssBoxPPg() override;

    bool OnInitDialog() override;

protected:
    bool DoDataExchange(bool save) override;

private:
    std::unique_ptr<Ui::CssBoxPPg> m_ui;
};
