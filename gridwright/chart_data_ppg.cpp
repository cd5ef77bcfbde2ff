/*
 * Keeps the page's entries in m_entries, with m_nCurrent as the shown index, and keeps the combo's
 * selection equal to it. A loading exchange shows the current entry in the shared fields and
 * enables or disables the fields and Delete. A saving exchange stores the fields into the current
 * entry. Switching entries and New save the outgoing entry first, while Delete drops it unsaved.
 * Every command that changes the list refills the combo with its signals blocked and then tells
 * the host the document changed.
 */
#include "gridwright/chart_data_ppg.h"

#include "controls/widgets/line_input_dlg.h"
#include "gridwright/model/chart_host.h"
#include "gridwright/model_style_dialogs.h"
#include "gridwright/select_model_dlg.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

QString modelName(const CModelInfo& entry)
{
    // An entry without a model shows as an empty name in the combo.
    return entry.m_pModel ? entry.m_pModel->m_strName : QString();
}

} // namespace

CChartDataPPg::CChartDataPPg(int yAxisCount, IChartHost* host, QWidget* parent)
    : CDialog(IDD, parent)
    , m_yAxisCount(yAxisCount)
    , m_host(host)
{
    auto* column = new QVBoxLayout(this);
    auto* modelRow = new QHBoxLayout;
    auto* label = new QLabel(this); // its text is the resource's first static text
    label->setObjectName(ObjectNameOf(0xFFFF));
    m_combo = new QComboBox(this);
    m_combo->setObjectName(ObjectNameOf(IdModel));
    m_combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_combo->setMinimumContentsLength(16);
    label->setBuddy(m_combo);
    modelRow->addWidget(label);
    modelRow->addWidget(m_combo, 1);
    column->addLayout(modelRow);

    auto* buttons = new QHBoxLayout;
    const std::pair<uint32_t, void (CChartDataPPg::*)()> commands[] = {
        {IdNew, &CChartDataPPg::OnNew}, {IdDelete, &CChartDataPPg::OnDelete},
        {IdProperties, &CChartDataPPg::OnProperties}, {IdRename, &CChartDataPPg::OnRename}};
    for (const auto& [id, handler] : commands) {
        auto* button = new QPushButton(this);
        button->setObjectName(ObjectNameOf(id));
        // Not auto-default, so none of these buttons becomes the one that Enter presses.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, handler);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    column->addLayout(buttons);

    m_fields.Create(this, column);
    column->addStretch(1);

    connect(m_combo, &QComboBox::currentIndexChanged, this, &CChartDataPPg::selectEntry);
}

void CChartDataPPg::SetEntries(Entries entries)
{
    m_entries = std::move(entries);
    // The first entry is current when there are any; -1 marks none.
    m_nCurrent = m_entries.empty() ? -1 : 0;
}

bool CChartDataPPg::OnInitDialog()
{
    m_fields.FillAxes(m_yAxisCount);
    fillCombo();
    return CDialog::OnInitDialog();
}

void CChartDataPPg::fillCombo()
{
    // Blocked so that clearing and refilling do not reach selectEntry, which would store and
    // reload the fields.
    QSignalBlocker blocker(m_combo);
    m_combo->clear();
    for (const auto& entry : m_entries)
        m_combo->addItem(modelName(*entry));
    m_combo->setCurrentIndex(m_nCurrent);
}

bool CChartDataPPg::DoDataExchange(bool save)
{
    // A saving exchange with no current entry succeeds with nothing to store.
    CModelInfo* current = m_nCurrent >= 0 ? m_entries[size_t(m_nCurrent)].get() : nullptr;
    if (save)
        return !current || m_fields.Store(*current);
    if (current)
        m_fields.Load(*current);
    m_fields.Enable(current != nullptr);
    // Delete is enabled only while there is an entry to delete.
    GetDlgItem(IdDelete)->setEnabled(current != nullptr);
    return true;
}

void CChartDataPPg::selectEntry(int index)
{
    // The switch happens also when a field is refused: that field is not
    // stored, and its message has been shown.
    if (m_nCurrent >= 0 && index != m_nCurrent)
        UpdateData(true);
    // An index outside the list, such as the -1 a combo reports when it is empty, leaves no entry
    // current.
    m_nCurrent = index >= 0 && index < int(m_entries.size()) ? index : -1;
    {
        QSignalBlocker blocker(m_combo);
        // Blocked because setting the index would otherwise call selectEntry again.
        m_combo->setCurrentIndex(m_nCurrent);
    }
    UpdateData(false);
}

void CChartDataPPg::setModified()
{
    if (m_host)
        m_host->SetModified();
}

void CChartDataPPg::OnNew()
{
    // Saves the shown entry before the new one takes its place in the fields.
    if (m_nCurrent >= 0)
        UpdateData(true);
    int kind = 0;
    QString name;
    // A new entry without a name is not added, as in the Models dialog.
    if (!CSelectModelDlg::Ask(this, kind, name) || name.isEmpty())
        return;
    auto entry = std::make_shared<CModelInfo>(kind, name, m_host);
    if (!entry->m_pModel)
        return; // the host has said why
    m_entries.push_back(std::move(entry));
    // The new entry, appended last, becomes current.
    m_nCurrent = int(m_entries.size()) - 1;
    fillCombo();
    UpdateData(false);
    setModified();
}

void CChartDataPPg::OnDelete()
{
    if (m_nCurrent < 0)
        return;
    // The fields of the entry that goes are not stored.
    m_entries.erase(m_entries.begin() + m_nCurrent);
    // The last remaining entry becomes current, or -1 when the list is now empty. With 3 entries,
    // deleting any one of them leaves index 1 current.
    m_nCurrent = int(m_entries.size()) - 1;
    fillCombo();
    UpdateData(false);
    setModified();
}

void CChartDataPPg::OnProperties()
{
    if (m_nCurrent < 0)
        return;
    // The style is edited on the model itself, so there is no refill and no setModified here.
    if (CModel* model = m_entries[size_t(m_nCurrent)]->m_pModel.get())
        EditModelStyle(*model, this);
}

void CChartDataPPg::OnRename()
{
    if (m_nCurrent < 0)
        return;
    CModel* model = m_entries[size_t(m_nCurrent)]->m_pModel.get();
    if (!model)
        return;
    QString name = model->m_strName;
    // Cancelling leaves the name as it was; it is written only after the input is accepted.
    if (!ShowLineInputDialog(kRenameTitleId, kRenamePromptId, name, this))
        return;
    model->m_strName = name;
    // The refill shows the new name and keeps the current index.
    fillCombo();
    setModified();
}
