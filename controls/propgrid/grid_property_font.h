#pragma once

// A font row: shows the face name and the point size; the button opens the
// font dialog. The font is kept as the Windows record so that programs can
// store it as they always have; its colour is kept as given (the dialog
// offers none).

#include "controls/propgrid/grid_property.h"
#include "platform/archive/windows_records.h"

// Font dialog flags the callers pass; kept with the row.
inline constexpr uint32_t CF_SCREENFONTS = 0x1;
inline constexpr uint32_t CF_EFFECTS = 0x100;

class CGridPropertyFont : public CGridProperty
{
public:
    CGridPropertyFont(const QString& name, const WinApi::LOGFONT& font, uint32_t dialogFlags = CF_EFFECTS | CF_SCREENFONTS,
                      const QString& description = {}, uint32_t data = 0, uint32_t color = uint32_t(-1));

    const char* GetRuntimeClass() const override { return "CGridPropertyFont"; }
    void ResetOriginalValue() override;
    QString FormatProperty() override;
    bool OnClickButton(QPoint point) override;
    bool IsValueChanged() const override;

    const WinApi::LOGFONT& GetLogFont() const { return m_lf; }
    // Shows another font, taken as the row's unchanged value.
    void SetLogFont(const WinApi::LOGFONT& font);
    uint32_t GetColor() const { return m_color; }
    uint32_t GetDialogFlags() const { return m_dwFontDialogFlags; }

    // "Face (points)": 72 times the negated height over the vertical dots per
    // inch, rounded; the face alone when the resolution is 0.
    static QString FormatFont(const WinApi::LOGFONT& font, double dpiY);

private:
    WinApi::LOGFONT m_lf;
    WinApi::LOGFONT m_lfOrig;
    uint32_t m_color;
    uint32_t m_dwFontDialogFlags;
};
