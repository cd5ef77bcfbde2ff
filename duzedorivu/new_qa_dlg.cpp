/*
 * Builds the New Question dialog and moves its values between the widgets and the public members.
 * The constructor creates one radio button per kTypeButtons entry inside a Type group, then the
 * title edit, the two check boxes and OK/Cancel. DoDataExchange ties m_nType to the position of
 * the checked radio button, and forces m_bFromTemplate off whenever the dialog was built without
 * the configuration. GetQuestionType turns that position into a question type through
 * kTypeOfPosition.
 */
#include "duzedorivu/new_qa_dlg.h"

#include "duzedorivu/duzedorivu_ids.h"
#include "duzedorivu/new_group_dlg.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// The buttons in the order of their positions, with their English texts.
struct TypeButton
{
    uint32_t id;
    const char* text;
};
// The ids are not in position order: position 3 holds 355 and position 4 holds 354. So a button's
// position, not its id, indexes kTypeOfPosition. The seven entries match the seven elements of
// m_types, which the constructor loop relies on.
constexpr TypeButton kTypeButtons[] = {
    {351, "Single choice"}, {352, "Multiple choice"}, {353, "Gap text"},     {355, "Selection"},
    {354, "Free text"},     {360, "Image selection"}, {359, "Matrix"},
};
} // namespace

CNewQADlg::CNewQADlg(bool haveConfiguration, QWidget* parent)
    : CDialog(IDD_NEW_QUESTION, parent)
    , m_haveConfiguration(haveConfiguration)
{
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("Type"), this);
    group->setObjectName(ObjectNameOf(0xFFFF));
    auto* groupLayout = new QVBoxLayout(group);
    for (size_t i = 0; i < m_types.size(); ++i) {
        m_types[i] = new QRadioButton(QString::fromLatin1(kTypeButtons[i].text), group);
        m_types[i]->setObjectName(ObjectNameOf(kTypeButtons[i].id));
        groupLayout->addWidget(m_types[i]);
    }
    layout->addWidget(group);
    m_title = AddTitleEdit(*this, *layout);
    m_template = new QCheckBox(QStringLiteral("Create from template"), this);
    m_template->setObjectName(ObjectNameOf(301));
    m_hardware = new QCheckBox(QStringLiteral("Measurement exercise with hardware"), this);
    m_hardware->setObjectName(ObjectNameOf(302));
    layout->addWidget(m_template);
    layout->addWidget(m_hardware);
    AddOkCancelButtons(*this, *layout);
}

uint32_t CNewQADlg::GetQuestionType() const
{
    // A position that is negative or past the table gives 0. For example, position 6 (Matrix)
    // gives 9, and position 7, which has no button, gives 10.
    return m_nType >= 0 && size_t(m_nType) < kTypeOfPosition.size() ? kTypeOfPosition[size_t(m_nType)] : 0;
}

bool CNewQADlg::DoDataExchange(bool saveAndValidate)
{
    // This runs before either direction, so without the configuration the template box is both
    // shown and returned as off.
    if (!m_haveConfiguration)
        m_bFromTemplate = false;
    if (!saveAndValidate) {
        for (size_t i = 0; i < m_types.size(); ++i)
            m_types[i]->setChecked(int(i) == m_nType);
        m_title->setText(m_strTitle);
        m_template->setChecked(m_bFromTemplate);
        m_template->setEnabled(m_haveConfiguration);
        m_hardware->setChecked(m_bHardware);
        return true;
    }
    // If no button is checked, m_nType keeps its earlier value. The title is stored untrimmed, and
    // this direction always accepts.
    for (size_t i = 0; i < m_types.size(); ++i) {
        if (m_types[i]->isChecked())
            m_nType = int(i);
    }
    m_strTitle = m_title->text();
    m_bFromTemplate = m_haveConfiguration && m_template->isChecked();
    m_bHardware = m_hardware->isChecked();
    return true;
}
