#pragma once

// A colour row: the value is the colour (red in the low byte, then green and
// blue, the alpha byte on top when the row has alpha). The value shows a
// colour square and the hexadecimal pairs; the button opens the colour
// popup with an automatic button and "Other..." when they are enabled.

#include "controls/propgrid/color_popup.h"
#include "controls/propgrid/grid_property.h"

#include <QPointer>

#include <vector>


class CGridPropertyColor : public CGridProperty
{
public:
    explicit CGridPropertyColor(bool alpha = false);
    CGridPropertyColor(const QString& name, uint32_t color, bool alpha, const QString& description = {},
                       uint32_t data = 0);
    ~CGridPropertyColor() override;

    const char* GetRuntimeClass() const override { return "CGridPropertyColor"; }
    void ResetOriginalValue() override;
    void OnDrawValue(QPainter& dc, QRect rect) override;
    QString FormatProperty() override;
    bool OnUpdateValue() override;
    QWidget* CreateInPlaceEdit(QRect rect, bool& useTextForm) override;
    bool OnClickButton(QPoint point) override;
    void AdjustInPlaceEditRect(QRect& editRect, QRect& spinRect) override;
    void SetValue(const CPropVariant& value) override;
    void LoadFromXml(const XmlNode& item) override;
    bool OnKillFocus(QWidget* next) override;
    bool OnEditKillFocus() override;
    bool IsValueChanged() const override;

    // The button for another colour; the label is kept only when enabling
    // with one. The row asks through the colour dialog seam either way.
    void EnableOtherButton(const QString& label, bool alternativeDialog = true, bool enable = true);
    void EnableAutomaticButton(const QString& label, uint32_t automaticColor, bool enable = true);
    // Stores a colour picked in the popup: unless it is the automatic colour,
    // the top byte becomes the row's alpha (alpha rows) or 0xFF.
    void SetColor(uint32_t color);
    uint32_t GetColor() const { return m_Color; }
    uint32_t GetAutomaticColor() const { return m_ColorAutomatic; }
    bool IsAutomaticShown() const { return m_bAuto && m_Color == m_ColorAutomatic; }
    bool HasAlpha() const { return m_bAlpha; }
    CColorPopup* GetPopup() const { return m_pPopup; }
    // The popup's forty colours.
    static const std::vector<uint32_t>& DefaultColors();

    // The popup reported a colour, or "Other..." was confirmed.
    void OnColorPicked(uint32_t color);
    // "Other...": the colour dialog on the current colour.
    void ChooseOtherColor();

private:
    uint32_t m_Color = 0;
    uint32_t m_ColorOrig = 0;
    uint32_t m_ColorAutomatic = uint32_t(-1);
    bool m_bAlpha = false;
    bool m_bAuto = false;
    bool m_bStdColorDlg = false;
    bool m_bOtherButton = false;
    QString m_strAutoColor;
    QString m_strOtherColor;
    std::vector<uint32_t> m_Colors;
    int m_nColumnsNumber = 5;
    QPointer<CColorPopup> m_pPopup;
};
