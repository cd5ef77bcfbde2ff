/*
 * Declares the Window page, which owns its generated form and overrides the first load and the
 * exchange of its colours.
 */
#pragma once

// The Window page: the eight scrollbar colours.

#include "editor/css/ui/css_property_page.h"

#include <memory>

namespace Ui { class CssWindowPPg; }

class CCssWindowPPg : public CCssPropertyPage
{
    Q_OBJECT
public:
    explicit CCssWindowPPg(CCssStyle* style, QWidget* parent = nullptr);
    ~CCssWindowPPg() override;

    bool OnInitDialog() override;

protected:
    bool DoDataExchange(bool save) override;

private:
    std::unique_ptr<Ui::CssWindowPPg> m_ui;
};
