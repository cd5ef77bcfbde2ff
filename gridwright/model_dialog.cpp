#include "gridwright/model_dialog.h"

#include "controls/dialogs/ok_cancel_row.h"
#include "framework/widgets/vs_list_box.h"
#include "gridwright/model/model_factory.h"
#include "gridwright/model_style_dialogs.h"
#include "platform/classlib/message_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

// One row: owns its entry until OK hands the entries back; its text is the
// model's name, and an edit in place renames the model.
class CModelListItem : public CVSListCtrlItem
{
public:
    explicit CModelListItem(std::shared_ptr<CModelInfo> info) : entry(std::move(info)) {}
    QString GetText() const override { return entry->m_pModel ? entry->m_pModel->m_strName : QString(); }
    void SetText(const QString& text) override
    {
        if (entry->m_pModel)
            entry->m_pModel->m_strName = text;
    }

    std::shared_ptr<CModelInfo> entry;
};

namespace {

// Dialog 206: a name and one of the factory's kinds.
bool AskNewModelKind(QWidget* parent, int& kind, QString& name)
{
    CDialog dialog(206, parent);
    dialog.setWindowTitle(QStringLiteral("Models"));
    auto* nameEdit = new QLineEdit(LoadResourceString(104, QStringLiteral("Model")), &dialog);
    nameEdit->setObjectName(CDialog::ObjectNameOf(151));
    auto* kinds = new QListWidget(&dialog);
    kinds->setObjectName(CDialog::ObjectNameOf(401));
    QStringList names;
    CModelFactory::Get().FillTypeList(names);
    kinds->addItems(names);
    kinds->setCurrentRow(0);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Name:"), nameEdit);
    form->addRow(QStringLiteral("&Model:"), kinds);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&dialog] { dialog.OnOK(); });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, [&dialog] { dialog.OnCancel(); });
    auto* column = new QVBoxLayout(&dialog);
    column->addLayout(form);
    column->addWidget(buttons);
    if (dialog.DoModal() != IDOK)
        return false;
    kind = kinds->currentRow();
    name = nameEdit->text();
    return true;
}

} // namespace

CModelDialog::CModelDialog(Entries entries, int yAxisCount, QWidget* parent)
    : CDialog(IDD, parent), m_entries(std::move(entries)), m_yAxisCount(yAxisCount)
{
    setWindowTitle(QStringLiteral("Models"));
    m_askNewModel = [this](int& kind, QString& name) { return AskNewModelKind(this, kind, name); };

    auto* placeholder = new QWidget(this);
    placeholder->setObjectName(ObjectNameOf(901));
    const uint32_t editIds[4] = {151, 152, 153, 154};
    for (int i = 0; i < 4; ++i) {
        m_edits[i] = new QLineEdit(this);
        m_edits[i]->setObjectName(ObjectNameOf(editIds[i]));
    }
    m_axis = new QComboBox(this);
    m_axis->setObjectName(ObjectNameOf(452));
    m_isColumn = new QCheckBox(QStringLiteral("&Source is column"), this);
    m_isColumn->setObjectName(ObjectNameOf(301));

    auto* xGroup = new QGroupBox(QStringLiteral("&X-axis"), this);
    auto* xForm = new QFormLayout(xGroup);
    xForm->addRow(QStringLiteral("Source:"), m_edits[0]);
    xForm->addRow(QStringLiteral("&From:"), m_edits[1]);
    xForm->addRow(QStringLiteral("&To:"), m_edits[2]);
    auto* yGroup = new QGroupBox(QStringLiteral("&Y-axis"), this);
    auto* yForm = new QFormLayout(yGroup);
    yForm->addRow(QStringLiteral("Source:"), m_edits[3]);
    yForm->addRow(QStringLiteral("Axis:"), m_axis);
    auto* fields = new QVBoxLayout;
    fields->addWidget(xGroup);
    fields->addWidget(yGroup);
    fields->addWidget(m_isColumn);
    fields->addStretch(1);
    auto* row = new QHBoxLayout;
    row->addWidget(placeholder, 1);
    row->addLayout(fields);

    auto* column = new QVBoxLayout(this);
    column->addLayout(row, 1);
    AddOkCancelRow(this, column);
    resize(520, 320);

    m_list = new CVSListBox(this);
    m_list->CreateOnPlaceHolder(placeholder);
    m_list->SetStandardButtons(CVSListBox::kNew | CVSListBox::kDelete | CVSListBox::kProperties |
                               CVSListBox::kMoveUp | CVSListBox::kMoveDown);
}

CModelDialog::~CModelDialog()
{
    m_list->SetNotifier(nullptr);
}

bool CModelDialog::OnInitDialog()
{
    for (int i = 1; i <= m_yAxisCount; ++i)
        m_axis->addItem(QString::number(i));
    CVSListCtrl* list = m_list->GetListCtrl();
    for (auto& entry : m_entries)
        list->AddItem(new CModelListItem(std::move(entry)));
    m_entries.clear();
    m_list->SetNotifier(this);
    if (list->GetItemCount() > 0)
        list->SelectItem(0);
    OnSelectionChanged(list->GetCurrentItem());
    return CDialog::OnInitDialog();
}

void CModelDialog::enableFields()
{
    m_edits[0]->setEnabled(m_current != nullptr);
    m_edits[3]->setEnabled(m_current != nullptr);
}

bool CModelDialog::exchangeFields(bool save)
{
    if (!m_current)
        return true;
    CModelInfo& entry = *m_current->entry;
    int32_t* values[4] = {&entry.m_nX, &entry.m_nFirst, &entry.m_nEnd, &entry.m_nY};
    if (!save) {
        // Shown counted from 1; "To" 0 is the stored -1, to the end.
        for (int i = 0; i < 4; ++i)
            m_edits[i]->setText(QString::number(*values[i] + 1));
        m_axis->setCurrentIndex(entry.m_nAxis < m_axis->count() ? entry.m_nAxis : -1);
        m_isColumn->setChecked(entry.m_bIsCol);
        return true;
    }
    int32_t typed[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        typed[i] = m_edits[i]->text().trimmed().toInt(&ok);
        if (!ok) {
            AfxMessageBox(QStringLiteral("Please enter an integer."), MB_OK | MB_ICONEXCLAMATION);
            m_edits[i]->setFocus();
            m_edits[i]->selectAll();
            return false;
        }
    }
    for (int i = 0; i < 4; ++i)
        *values[i] = typed[i] - 1;
    if (m_axis->currentIndex() >= 0)
        entry.m_nAxis = m_axis->currentIndex();
    entry.m_bIsCol = m_isColumn->isChecked();
    return true;
}

CVSListCtrlItem* CModelDialog::CreateNewItem()
{
    exchangeFields(true);
    int kind = 0;
    QString name;
    if (!m_askNewModel || !m_askNewModel(kind, name) || name.isEmpty())
        return nullptr;
    auto entry = std::make_shared<CModelInfo>(kind, name);
    if (!entry->m_pModel)
        return nullptr;
    return new CModelListItem(std::move(entry));
}

bool CModelDialog::OnBeforeLeaveItem(CVSListCtrlItem*)
{
    exchangeFields(true);
    return true;
}

void CModelDialog::OnSelectionChanged(CVSListCtrlItem* item)
{
    m_current = static_cast<CModelListItem*>(item);
    exchangeFields(false);
    enableFields();
}

bool CModelDialog::OnBeforeRemoveItem(CVSListCtrlItem* item)
{
    // The fields of the row that goes are not stored.
    if (item == m_current)
        m_current = nullptr;
    return true;
}

void CModelDialog::OnShowItemProperties(CVSListCtrlItem* item)
{
    // The style dialogs write into the dialog's copy of the entry only.
    auto* row = static_cast<CModelListItem*>(item);
    if (row && row->entry->m_pModel)
        EditModelStyle(*row->entry->m_pModel, this);
}

bool CModelDialog::DoDataExchange(bool save)
{
    if (!save)
        return true;
    if (!exchangeFields(true))
        return false;
    CVSListCtrl* list = m_list->GetListCtrl();
    m_entries.clear();
    for (int i = 0; i < list->GetItemCount(); ++i)
        m_entries.push_back(static_cast<CModelListItem*>(list->GetItem(i))->entry);
    return true;
}
