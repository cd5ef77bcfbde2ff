#pragma once

// "Details" (3633): which tag glyphs the design page shows (Comments,
// Scripts, Line breaks, All other) and its two display switches (Respect
// visibility, Draw frame for non-framed elements).

#include "editor/design/design_glyphs.h"
#include "platform/classlib/dialog.h"

#include <memory>

namespace Ui { class SelectGlyphsDlg; }

class CSelectGlyphsDlg : public CDialog
{
    Q_OBJECT
public:
    static constexpr uint32_t IDD = 3633;

    explicit CSelectGlyphsDlg(const DesignDetails& details, QWidget* parent = nullptr);
    ~CSelectGlyphsDlg() override;

    // What the person chose, after OK.
    const DesignDetails& GetDetails() const { return m_details; }

protected:
    bool DoDataExchange(bool saveAndValidate) override;

private:
    std::unique_ptr<Ui::SelectGlyphsDlg> m_ui;
    DesignDetails m_details;
};
