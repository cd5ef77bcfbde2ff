#pragma once

// The Background page: colour, picture, repeat, attachment and position. The
// picture's browse starts in the record's base path and shows the chosen
// file relative to it.

#include "editor/css/ui/css_property_page.h"

#include <memory>

namespace Ui { class CssBackgroundPPg; }

class CCssBackgroundPPg : public CCssPropertyPage
{
    Q_OBJECT
public:
    explicit CCssBackgroundPPg(CCssStyle* style, QWidget* parent = nullptr);
    ~CCssBackgroundPPg() override;

    bool OnInitDialog() override;

protected:
    bool DoDataExchange(bool save) override;

private:
    std::unique_ptr<Ui::CssBackgroundPPg> m_ui;
};
