#pragma once

// The Other page: filter and behavior as plain text.

#include "editor/css/ui/css_property_page.h"

#include <memory>

namespace Ui { class CssOtherPPg; }

class CCssOtherPPg : public CCssPropertyPage
{
    Q_OBJECT
public:
    explicit CCssOtherPPg(CCssStyle* style, QWidget* parent = nullptr);
    ~CCssOtherPPg() override;

    bool OnInitDialog() override;

protected:
    bool DoDataExchange(bool save) override;

private:
    std::unique_ptr<Ui::CssOtherPPg> m_ui;
};
