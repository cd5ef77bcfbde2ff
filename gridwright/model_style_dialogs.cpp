#include "gridwright/model_style_dialogs.h"

#include "gridwright/area_dialog.h"
#include "gridwright/bar_dialog.h"
#include "gridwright/line_dialog.h"
#include "gridwright/model/model_kinds.h"
#include "gridwright/sel_mark_dlg.h"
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

bool CModelStyleDialogs::Edit(CModelSteps&)
{
    return false;
}

bool CModelStyleDialogs::Edit(CModelPins&)
{
    return false;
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
    return model.EditStyle(dialogs);
}
