/*
 * Builds the Zero Lines page from two pens and a background colour, with one line-style control
 * per axis in a column. DoDataExchange moves the pens between the page's own copies and the
 * controls, and XPen and YPen read the copies back.
 */
#include "gridwright/zero_line_ppg.h"

#include "gridwright/line_style_ctrl.h"
#include "platform/resources/resource_lookup.h"

#include <QVBoxLayout>

CZeroLinePPg::CZeroLinePPg(const WinApi::LOGPEN& xZero, const WinApi::LOGPEN& yZero, WinApi::COLORREF background,
                           QWidget* parent)
    : CDialog(IDD, parent)
    , m_pens{xZero, yZero}
    , m_background(background)
{
    // A line-style control takes its caption when it is made.
    const auto resource = Resources::ResourceLookup::current().dialog(IDD);
    auto* column = new QVBoxLayout(this);
    const uint32_t ids[2] = {IdXZeroLine, IdYZeroLine};
    // Index 0 is the X axis and 1 the Y axis in ids, m_pens and m_controls alike, which is what
    // XPen and YPen rely on.
    for (int i = 0; i < 2; ++i) {
        m_controls[i] = new CLineStyleCtrl(this, resource ? resource->controlText(ids[i]) : QString());
        m_controls[i]->setObjectName(ObjectNameOf(ids[i]));
        m_controls[i]->setMinimumSize(240, 110);
        column->addWidget(m_controls[i], 1);
    }
}

bool CZeroLinePPg::DoDataExchange(bool save)
{
    for (int i = 0; i < 2; ++i) {
        if (save) {
            m_pens[i] = m_controls[i]->pen();
        } else {
            m_controls[i]->setPen(m_pens[i]);
            m_controls[i]->setBackground(m_background);
        }
    }
    return true;
}
