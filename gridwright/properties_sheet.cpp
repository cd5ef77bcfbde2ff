#include "gridwright/properties_sheet.h"

#include "framework/core/lang_resource_manager.h"

CPropertiesSheet::CPropertiesSheet(QWidget* parent)
    : CMultiPageTabDlg(0, parent)
{
}

bool CPropertiesSheet::OnInitDialog()
{
    CMultiPageTabDlg::OnInitDialog();
    setWindowTitle(LangString(kTitleId));
    ShowStartPage();
    return true;
}

bool CPropertiesSheet::DoDataExchange(bool save)
{
    return UpdateAllPages(save);
}
