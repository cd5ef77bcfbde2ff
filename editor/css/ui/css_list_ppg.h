#pragma once

// The List page: the marker picture, type and position. The picture's browse
// starts in the record's base path (a linked sheet's folder for its rules)
// and shows the chosen file relative to it, as the Background page does.

#include "editor/css/ui/css_property_page.h"

#include <memory>

namespace Ui { class CssListPPg; }

class CCssListPPg : public CCssPropertyPage
{
    Q_OBJECT
public:
    explicit CCssListPPg(CCssStyle* style, QWidget* parent = nullptr);
    ~CCssListPPg() override;

    bool OnInitDialog() override;

protected:
    bool DoDataExchange(bool save) override;

private:
    std::unique_ptr<Ui::CssListPPg> m_ui;
};
