#pragma once

// The Layout page: visibility, display, float, clear, cursor, overflow, the
// four clip edges and the page breaks.

#include "editor/css/ui/css_property_page.h"

#include <memory>

namespace Ui { class CssLayoutPPg; }

class CCssLayoutPPg : public CCssPropertyPage
{
    Q_OBJECT
public:
    explicit CCssLayoutPPg(CCssStyle* style, QWidget* parent = nullptr);
    ~CCssLayoutPPg() override;

    bool OnInitDialog() override;

protected:
    bool DoDataExchange(bool save) override;

private:
    std::unique_ptr<Ui::CssLayoutPPg> m_ui;
};
