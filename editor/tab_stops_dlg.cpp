/*
 * Exchanges the tab size and the insert-spaces switch between the controls and the public fields.
 * The caller sets these fields before DoModal and reads them after.
 */
#include "editor/tab_stops_dlg.h"

#include "framework/widgets/data_exchange.h"

#include "ui_tab_stops_dlg.h"

#include <QCheckBox>
#include <QPushButton>

CTabStopsDlg::CTabStopsDlg(QWidget* parent)
    : CDialog(IDD_TAB_STOPS, parent)
    , m_ui(std::make_unique<Ui::TabStopsDlg>())
{
    m_ui->setupUi(this);
    m_ui->sizeLabel->setObjectName(ObjectNameOf(0xFFFF));
    connect(m_ui->id1, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_ui->id2, &QPushButton::clicked, this, [this] { OnCancel(); });
}

CTabStopsDlg::~CTabStopsDlg() = default;

bool CTabStopsDlg::DoDataExchange(bool saveAndValidate)
{
    // A size that does not parse, or that lies outside 1 to kMaxTabSize, ends the exchange with
    // false before the check box is touched.
    if (!DDX_TextInt(*this, saveAndValidate, 151, m_tabSize)
        || !DDV_MinMaxInt(saveAndValidate, m_tabSize, 1, kMaxTabSize, GetDlgItem(151)))
        return false;
    if (auto* spaces = Item<QCheckBox>(301)) {
        if (saveAndValidate)
            m_insertSpaces = spaces->isChecked();
        else
            spaces->setChecked(m_insertSpaces);
    }
    return true;
}
