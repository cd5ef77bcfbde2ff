/*
 * Ties a dialog to its layout manager: at initialisation the placement stored under the profile
 * key is applied and a size grip is made. Each resize with a real size lays the controls out and
 * moves the grip back into the corner. When the dialog ends, the placement is saved and the pane
 * tree released.
 */
#include "controls/layout/layout_dialog.h"

#include <QResizeEvent>
#include <QSizeGrip>

CLayoutDialog::CLayoutDialog(uint32_t dialogId, QWidget* parent, const QString& profileKey, bool sizeGrip)
    : CDialog(dialogId, parent)
    , CLayoutManager(this)
    , m_wantGrip(sizeGrip)
{
    SetProfileKey(profileKey);
}

bool CLayoutDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The dialog's own grip is turned off; a separate QSizeGrip is made below, which this class
    // can measure and move.
    setSizeGripEnabled(false);
    if (!GetProfileKey().isEmpty())
        LoadPlacement(GetProfileKey());
    if (m_wantGrip && !m_grip) {
        m_grip = new QSizeGrip(this);
        m_grip->resize(m_grip->sizeHint());
        placeGrip();
        m_grip->show();
    }
    return true;
}

QRect CLayoutDialog::GetLayoutRect() const
{
    QRect rect = this->rect();
    // With a 16-pixel grip and the default border of 5, the bottom is raised by 16 - 5 - 5 = 6.
    // RecalcLayout then takes the border off as well.
    if (m_grip)
        rect.setBottom(rect.bottom() - m_grip->height() + GetVerticalBorder() + 5);
    return rect;
}

void CLayoutDialog::placeGrip()
{
    if (m_grip) {
        m_grip->move(width() - m_grip->width(), height() - m_grip->height());
        m_grip->raise();
    }
}

void CLayoutDialog::resizeEvent(QResizeEvent* event)
{
    CDialog::resizeEvent(event);
    // A zero width or height, as when minimised, leaves the controls and grip where they are.
    if (event->size().width() != 0 && event->size().height() != 0) {
        RecalcLayout();
        placeGrip();
    }
}

void CLayoutDialog::done(int result)
{
    if (!GetProfileKey().isEmpty())
        SavePlacement(GetProfileKey());
    ReleaseRoot();
    CDialog::done(result);
}
