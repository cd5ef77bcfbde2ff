#pragma once

// The Text page: line height, vertical and horizontal alignment, indent, white
// space, word and letter spacing.

#include "editor/css/ui/css_property_page.h"

#include <memory>

namespace Ui { class CssTextPPg; }

class CCssTextPPg : public CCssPropertyPage
{
    Q_OBJECT
public:
    explicit CCssTextPPg(CCssStyle* style, QWidget* parent = nullptr);
    ~CCssTextPPg() override;

    bool OnInitDialog() override;

protected:
    bool DoDataExchange(bool save) override;

private:
    std::unique_ptr<Ui::CssTextPPg> m_ui;
};
