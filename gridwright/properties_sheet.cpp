#include "gridwright/properties_sheet.h"

#include "framework/core/lang_resource_manager.h"
#include "platform/classlib/dialog_texts.h"

#include <QTabWidget>

CPropertiesSheet::CPropertiesSheet(QWidget* parent)
    : CMultiPageTabDlg(0, parent)
{
}

bool CPropertiesSheet::OnInitDialog()
{
    CMultiPageTabDlg::OnInitDialog();
    setWindowTitle(LangString(kTitleId));
    fitTabsToPages();
    ShowStartPage();
    return true;
}

void CPropertiesSheet::fitTabsToPages()
{
    QTabWidget* tabs = GetTabControl();
    if (!tabs)
        return;
    QSize needed;
    for (int i = 0; i < GetPageCount(); ++i) {
        if (CDialog* page = GetPageInfo(i).page) {
            // Measured with its texts, which it takes again when it is first shown.
            ApplyDialogResourceTexts(*page, page->GetDialogId());
            needed = needed.expandedTo(page->sizeHint());
        }
    }
    // The page area is the tab body; the tabs grow around it.
    for (int i = 0; i < tabs->count(); ++i)
        tabs->widget(i)->setMinimumSize(needed);
    tabs->setMinimumSize(tabs->minimumSize().expandedTo(tabs->minimumSizeHint()));
}

bool CPropertiesSheet::DoDataExchange(bool save)
{
    return UpdateAllPages(save);
}
