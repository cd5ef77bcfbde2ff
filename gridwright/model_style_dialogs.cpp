/*
 * Opens the style dialog that matches a model's kind. EditModelStyle passes a CModelStyleDialogs
 * as the editor to the model's EditStyle, and each Edit overload runs its kind's dialog modally on
 * the given model. Each overload returns whether the dialog ended with OK.
 */
#include "gridwright/model_style_dialogs.h"

#include "gridwright/area_dialog.h"
#include "gridwright/bar_dialog.h"
#include "gridwright/line_dialog.h"
#include "gridwright/model/model_kinds.h"
#include "gridwright/pins_dialog.h"
#include "gridwright/sel_mark_dlg.h"
#include "gridwright/step_dialog.h"
#include "platform/classlib/message_box.h"

namespace {

constexpr WinApi::COLORREF kWhite = 0xFFFFFF;

} // namespace

bool CModelStyleDialogs::Edit(CModelMarkers& model)
{
    return CSelMarkDlg(model.m_style, m_parent).DoModal() == IDOK;
}

bool CModelStyleDialogs::Edit(CModelLine& model)
{
    return CLineDialog(model.m_pen, kWhite, m_parent).DoModal() == IDOK;
}

bool CModelStyleDialogs::Edit(CModelSteps& model)
{
    return CStepDialog(model, m_parent).DoModal() == IDOK;
}

bool CModelStyleDialogs::Edit(CModelPins& model)
{
    // The pins dialog writes into the pen it is given; this copy is assigned to the model only
    // after OK returns.
    WinApi::LOGPEN pen = model.m_pen;
    if (CPinsDialog(pen, m_parent).DoModal() != IDOK)
        return false;
    model.m_pen = pen;
    return true;
}

bool CModelStyleDialogs::Edit(CModelBars& model)
{
    return CBarDialog(model.m_style, m_parent).DoModal() == IDOK;
}

bool CModelStyleDialogs::Edit(CModelAreas& model)
{
    return CAreaDialog(model.m_style, m_parent).DoModal() == IDOK;
}

bool EditModelStyle(CModel& model, QWidget* parent)
{
    CModelStyleDialogs dialogs(parent);
    // The result is whatever the model's EditStyle returns from the overload it chose.
    return model.EditStyle(dialogs);
}
