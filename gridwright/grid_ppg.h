#pragma once

// The Grid page of the chart's property sheet: style and colour of the
// vertical and of the horizontal grid lines, the plot background, and a
// preview of both grids on that background. The page edits its own copies;
// the sheet hands them to the chart on OK.

#include "platform/archive/windows_records.h"
#include "platform/classlib/dialog.h"

#include <QWidget>

#include <array>

class CColorControl;
class CLineCombo;

// The preview: the background with six vertical lines at 0/5 to 5/5 of
// width - 1 and six horizontal ones at 0/5 to 5/5 of height - 1.
class CGridPreview : public QWidget
{
    Q_OBJECT
public:
    CGridPreview(const WinApi::LOGPEN& vertical, const WinApi::LOGPEN& horizontal,
                 const WinApi::COLORREF& background, QWidget* parent = nullptr);

    // The positions of the six lines across a length.
    static std::array<int, 6> LinePositions(int length);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const WinApi::LOGPEN& m_vertical;
    const WinApi::LOGPEN& m_horizontal;
    const WinApi::COLORREF& m_background;
};

class CGridPPg : public CDialog
{
    Q_OBJECT
public:
    static constexpr uint32_t IDD = 3031;
    enum ControlId : uint32_t {
        IdPreview = 201, IdBackground = 203, IdVerticalStyle = 451, IdHorizontalStyle = 452,
        IdVerticalColor = 901, IdHorizontalColor = 902,
    };

    CGridPPg(const WinApi::LOGPEN& vertical, const WinApi::LOGPEN& horizontal, WinApi::COLORREF background,
             QWidget* parent = nullptr);

    const WinApi::LOGPEN& VerticalPen() const { return m_vertical; }
    const WinApi::LOGPEN& HorizontalPen() const { return m_horizontal; }
    WinApi::COLORREF Background() const { return m_background; }

    // "Background...": the colour dialog on the page's background colour.
    void OnBackground();

protected:
    bool DoDataExchange(bool saveAndValidate) override;

private:
    void onChanged();

    WinApi::LOGPEN m_vertical;
    WinApi::LOGPEN m_horizontal;
    WinApi::COLORREF m_background;
    CLineCombo* m_styles[2] = {};
    CColorControl* m_colors[2] = {};
    CGridPreview* m_preview = nullptr;
};
