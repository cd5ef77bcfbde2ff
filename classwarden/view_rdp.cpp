/*
 * Edits desktop-sharing settings as a vector of records that RdpSettings reads from and writes to
 * the document's XML. The combo box lists the records in the same order, so m_current indexes
 * both. A reload hint runs rebuild to refill everything. showCurrent copies the current record
 * into the controls, and storeControls copies them back after checking the two numeric fields.
 * UpdateData(true) stores the controls and writes the whole vector. m_loading keeps the document
 * from being marked modified while the page fills its own controls.
 */
#include "classwarden/view_rdp.h"
#include "classwarden/control_with_id.h"

#include "classwarden/core/classwarden_ids.h"
#include "classwarden/new_group_dlg.h"
#include "classwarden/the_doc.h"
#include "platform/classlib/dialog.h"
#include "platform/classlib/message_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// The single container widget; AddPageLayout gives it all the flexible space of the page.
constexpr uint32_t kBodyId = 600;
// "Please enter an integer between %1 and %2."
constexpr uint32_t AFX_IDP_PARSE_INT_RANGE = 61714;

} // namespace

CViewRdp::CViewRdp(QWidget* parent)
    : CFormViewWC(IDD, 149, parent)
{
    // Every control gets an id through WithId, and Item and GetDlgItem later find the controls by
    // those ids.
    auto* body = WithId(new QWidget(this), kBodyId);
    auto* grid = new QGridLayout(body);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(WithId(new QLabel(QStringLiteral("Group:"), body), 101), 0, 0);
    auto* groups = WithId(new QComboBox(body), 451);
    grid->addWidget(groups, 0, 1);
    auto* add = WithId(new QPushButton(QStringLiteral("New..."), body), 201);
    auto* remove = WithId(new QPushButton(QStringLiteral("Delete"), body), 202);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(remove);
    grid->addLayout(buttons, 0, 2);
    grid->addWidget(WithId(new QCheckBox(QStringLiteral("Enable"), body), 301), 1, 0, 1, 3);
    grid->addWidget(WithId(new QCheckBox(QStringLiteral("Auto connect"), body), 302), 2, 0, 1, 3);
    grid->addWidget(WithId(new QCheckBox(QStringLiteral("Server check"), body), 303), 3, 0, 1, 3);
    grid->addWidget(WithId(new QLabel(QStringLiteral("Time/s:"), body), 102), 4, 0);
    grid->addWidget(WithId(new QLineEdit(body), 151), 4, 1);
    auto* server = WithId(new QGroupBox(QStringLiteral("Server"), body), 103);
    auto* serverGrid = new QGridLayout(server);
    serverGrid->addWidget(WithId(new QLabel(QStringLiteral("Address:"), server), 104), 0, 0);
    serverGrid->addWidget(WithId(new QLineEdit(server), 152), 0, 1);
    serverGrid->addWidget(WithId(new QLabel(QStringLiteral("Port:"), server), 105), 1, 0);
    serverGrid->addWidget(WithId(new QLineEdit(server), 153), 1, 1);
    grid->addWidget(server, 5, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(6, 1);

    connect(groups, &QComboBox::activated, this, &CViewRdp::OnSelectGroup);
    connect(add, &QPushButton::clicked, this, &CViewRdp::OnNew);
    connect(remove, &QPushButton::clicked, this, &CViewRdp::OnDelete);
    // textEdited fires only for the user's typing, not for the setText calls in showCurrent.
    for (uint32_t id : {151u, 152u, 153u})
        connect(Item<QLineEdit>(id), &QLineEdit::textEdited, this, &CViewRdp::setModified);
}

CViewRdp::~CViewRdp() = default;

void CViewRdp::AddPageLayout(Layout::Pane& root)
{
    root.AddItem(kBodyId, Layout::Flexible);
}

void CViewRdp::setModified()
{
    // Set during rebuild and showCurrent, so filling the controls from the code never marks the
    // document modified.
    if (m_loading)
        return;
    if (CTheDoc* document = GetTheDoc())
        document->SetModifiedFlag(true);
}

void CViewRdp::OnUpdate(CView* sender, long hint, CObject* hintObject)
{
    // The records are re-read only on the reload hint, and before the base class handles the
    // update.
    if (hint == Classwarden::kHintReload)
        rebuild();
    CFormViewWC::OnUpdate(sender, hint, hintObject);
}

void CViewRdp::rebuild()
{
    m_loading = true;
    auto* groups = Item<QComboBox>(451);
    groups->clear();
    m_records.clear();
    // Reset first so that with no document or no XML the page has no record, and showCurrent
    // disables the controls.
    m_current = -1;
    CTheDoc* document = GetTheDoc();
    if (document && !document->GetXmlDocument().isNull()) {
        m_records = RdpSettings::Read(document->GetXmlDocument());
        for (const CRdpRecord& record : m_records)
            groups->addItem(record.m_strName);
        // This is set to 0 even when Read returned no records; showCurrent and storeControls check
        // the index against the vector size, so an empty vector still counts as having no record.
        m_current = 0;
        groups->setCurrentIndex(0);
    }
    m_loading = false;
}

bool CViewRdp::storeControls()
{
    // With no valid record there is nothing to store, and success lets selecting and saving go on.
    if (m_current < 0 || m_current >= int(m_records.size()))
        return true;
    CRdpRecord& record = m_records[size_t(m_current)];
    for (uint32_t id : {151u, 153u}) {
        uint16_t value = 0;
        // Scan time and port must each parse as a 16-bit word. On failure the message names the
        // range 0 to 65535 and focus goes to the field at fault; a scan time parsed before a
        // failing port is already in the record.
        if (!RdpSettings::ParseWord(Item<QLineEdit>(id)->text(), value)) {
            AfxMessageBox(AFX_IDP_PARSE_INT_RANGE, MB_ICONWARNING, {QStringLiteral("0"), QStringLiteral("65535")});
            GetDlgItem(id)->setFocus();
            return false;
        }
        (id == 151 ? record.m_nScanTime : record.m_nPort) = value;
    }
    record.m_bEnabled = Item<QCheckBox>(301)->isChecked();
    record.m_bAutoConnect = Item<QCheckBox>(302)->isChecked();
    record.m_bServerCheck = Item<QCheckBox>(303)->isChecked();
    record.m_strAddress = Item<QLineEdit>(152)->text();
    return true;
}

void CViewRdp::showCurrent()
{
    m_loading = true;
    const bool have = m_current >= 0 && m_current < int(m_records.size());
    // A default record stands in when there is none, so the controls are cleared.
    const CRdpRecord record = have ? m_records[size_t(m_current)] : CRdpRecord();
    Item<QCheckBox>(301)->setChecked(have && record.m_bEnabled);
    Item<QCheckBox>(302)->setChecked(have && record.m_bAutoConnect);
    Item<QCheckBox>(303)->setChecked(have && record.m_bServerCheck);
    Item<QLineEdit>(151)->setText(have ? QString::number(record.m_nScanTime) : QString());
    Item<QLineEdit>(152)->setText(record.m_strAddress);
    Item<QLineEdit>(153)->setText(have ? QString::number(record.m_nPort) : QString());
    // Without a record even the group box and the New button are disabled.
    for (uint32_t id : {301u, 302u, 303u, 151u, 152u, 153u, 451u, 201u})
        GetDlgItem(id)->setEnabled(have);
    // The first set stays: it is the one for every group.
    GetDlgItem(202)->setEnabled(have && m_current > 0);
    m_loading = false;
}

bool CViewRdp::UpdateData(bool saveAndValidate)
{
    CTheDoc* document = GetTheDoc();
    // Without a configuration only the display direction does anything; saving reports success and
    // writes nothing.
    if (!document || !document->HasConfig()) {
        if (!saveAndValidate)
            showCurrent();
        return true;
    }
    if (!saveAndValidate) {
        showCurrent();
        return true;
    }
    // On a range error nothing is written, and false tells the caller the page did not validate.
    if (!storeControls())
        return false;
    // The whole vector is written, including records not currently shown.
    RdpSettings::Write(document->GetXmlDocument(), m_records);
    return true;
}

void CViewRdp::OnSelectGroup(int index)
{
    // Choosing the entry already shown does nothing, so it is not stored and redrawn again.
    if (index == m_current)
        return;
    if (!storeControls()) {
        // The combo box goes back to the record still in the controls, so the box and the controls
        // stay in step.
        Item<QComboBox>(451)->setCurrentIndex(m_current);
        return;
    }
    m_current = index;
    showCurrent();
}

void CViewRdp::OnNew()
{
    CTheDoc* document = GetTheDoc();
    // The controls are stored first, so a number out of range stops the command before the dialog
    // opens.
    if (!document || !storeControls())
        return;
    CNewGroupDlg dialog(this);
    const CUserGroupArray& groups = document->GetGroups();
    for (qsizetype i = 0; i < groups.GetSize(); ++i)
        dialog.m_groups << groups.GetAt(i)->m_strName;
    if (dialog.DoModal() != IDOK || dialog.m_strName.isEmpty())
        return;
    // The new record keeps CRdpRecord's defaults and is appended as current; with three records it
    // gets index 3.
    CRdpRecord record;
    record.m_strName = dialog.m_strName;
    m_records.push_back(record);
    Item<QComboBox>(451)->addItem(record.m_strName);
    m_current = int(m_records.size()) - 1;
    Item<QComboBox>(451)->setCurrentIndex(m_current);
    showCurrent();
    setModified();
}

void CViewRdp::OnDelete()
{
    // Index 0 and any index outside the vector are refused, which matches the Delete button's
    // enabling.
    if (m_current <= 0 || m_current >= int(m_records.size()))
        return;
    // The record is erased from the vector and the box at the same index, so they stay aligned.
    // The edits shown in the controls are dropped without storeControls, and selection goes back
    // to record 0.
    m_records.erase(m_records.begin() + m_current);
    Item<QComboBox>(451)->removeItem(m_current);
    m_current = 0;
    Item<QComboBox>(451)->setCurrentIndex(0);
    showCurrent();
    setModified();
}
