#pragma once

// A property sheet of the chart: pages in tabs, titled "Properties", opening
// on its start page, as large as its largest page; OK stores every page
// that was shown.

#include "controls/dialogs/multi_page_dlg.h"

class CPropertiesSheet : public CMultiPageTabDlg
{
    Q_OBJECT
public:
    static constexpr uint32_t kTitleId = 1018;

    explicit CPropertiesSheet(QWidget* parent = nullptr);

    bool OnInitDialog() override;

protected:
    bool DoDataExchange(bool saveAndValidate) override;

private:
    // The tabs as large as the largest page asks.
    void fitTabsToPages();
};
