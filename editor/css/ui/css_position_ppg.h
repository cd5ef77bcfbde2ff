#pragma once

// The Position page: position, z-index and the six box lengths.

#include "editor/css/ui/css_property_page.h"

#include <memory>

namespace Ui { class CssPositionPPg; }

class CCssPositionPPg : public CCssPropertyPage
{
    Q_OBJECT
public:
    explicit CCssPositionPPg(CCssStyle* style, QWidget* parent = nullptr);
    ~CCssPositionPPg() override;

    bool OnInitDialog() override;

protected:
    bool DoDataExchange(bool save) override;

private:
    std::unique_ptr<Ui::CssPositionPPg> m_ui;
};
