/*
 * Copies the five conversion-step flags of m_steps into the check boxes or back from them, in
 * whichever direction the exchange asks for.
 */
#include "editor/make_scorm_dlg.h"

#include "editor/page_file_ids.h"

#include "ui_make_scorm_dlg.h"

CMakeScormDlg::CMakeScormDlg(QWidget* parent)
    : CDialog(IDD_MAKE_SCORM, parent)
    , m_ui(std::make_unique<Ui::MakeScormDlg>())
{
    m_ui->setupUi(this);
    m_ui->optionsGroup->setObjectName(ObjectNameOf(0xFFFF));
    connect(m_ui->id1, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_ui->id2, &QPushButton::clicked, this, [this] { OnCancel(); });
}

CMakeScormDlg::~CMakeScormDlg() = default;

bool CMakeScormDlg::DoDataExchange(bool saveAndValidate)
{
    // Each pair ties a box to the flag it shows, so adding a step takes one more row here along
    // with its box.
    const std::pair<QCheckBox*, bool*> boxes[] = {
        {m_ui->id301, &m_steps.addNamespaces},
        {m_ui->id302, &m_steps.scanDependencies},
        {m_ui->id303, &m_steps.removeFamilyEntries},
        {m_ui->id304, &m_steps.setDefaultOrganization},
        {m_ui->id305, &m_steps.assignResourceTypes},
    };
    for (const auto& [box, value] : boxes) {
        if (saveAndValidate)
            *value = box->isChecked();
        else
            box->setChecked(*value);
    }
    // No step combination is rejected, so the exchange always succeeds.
    return true;
}
