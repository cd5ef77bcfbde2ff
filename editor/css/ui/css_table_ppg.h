/*
 * Declares the Table page, which owns its generated form and overrides the first load and the
 * exchange of its fields.
 */
#pragma once

// The Table page: table layout and border collapse.

#include "editor/css/ui/css_property_page.h"

#include <memory>

namespace Ui { class CssTablePPg; }

class CCssTablePPg : public CCssPropertyPage
{
    Q_OBJECT
public:
    explicit CCssTablePPg(CCssStyle* style, QWidget* parent = nullptr);
    ~CCssTablePPg() override;

    bool OnInitDialog() override;

protected:
    bool DoDataExchange(bool save) override;

private:
    std::unique_ptr<Ui::CssTablePPg> m_ui;
};
