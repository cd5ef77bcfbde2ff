/*
 * Runs the Models dialog over a list box whose rows each hold one shared entry. OnInitDialog moves
 * the caller's entries into rows, and from then on the rows are where the entries live. The list's
 * notifier callbacks keep the entry fields in step with the current row: fields are stored before
 * a row is left or a new one is made, and loaded when the selection changes. On OK, DoDataExchange
 * stores the current row's fields and refills m_entries from the rows in list order, for
 * TakeEntries to hand out.
 */
#include "gridwright/model_dialog.h"

#include "controls/dialogs/ok_cancel_row.h"
#include "framework/widgets/vs_list_box.h"
#include "gridwright/model_style_dialogs.h"
#include "gridwright/select_model_dlg.h"
#include "platform/classlib/message_box.h"
#include "platform/resources/resource_lookup.h"

#include <QHBoxLayout>
#include <QLabel>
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

    // Shared, so DoDataExchange can copy it into m_entries while the row still holds it.
    std::shared_ptr<CModelInfo> entry;
};

CModelDialog::CModelDialog(Entries entries, int yAxisCount, QWidget* parent)
    : CDialog(IDD, parent), m_entries(std::move(entries)), m_yAxisCount(yAxisCount)
{
    // The default asker; SetNewModelAsker can replace it before the user asks for a new row.
    m_askNewModel = [this](int& kind, QString& name) { return CSelectModelDlg::Ask(this, kind, name); };

    // The list takes the place and the text of static 901 as its caption.
    const auto resource = Resources::ResourceLookup::current().dialog(IDD);
    auto* placeholder = new QLabel(resource ? resource->controlText(901) : QString(), this);
    placeholder->setObjectName(ObjectNameOf(901));
    auto* fields = new QVBoxLayout;
    m_fields.Create(this, fields);
    fields->addStretch(1);
    auto* row = new QHBoxLayout;
    row->addWidget(placeholder, 1);
    row->addLayout(fields);

    auto* column = new QVBoxLayout(this);
    column->addLayout(row, 1);
    AddOkCancelRow(this, column);
    resize(520, 320);

    m_list = new CVSListBox(this);
    // The placeholder is already in the layout, so the list takes its place there.
    m_list->CreateOnPlaceHolder(placeholder);
    m_list->SetStandardButtons(CVSListBox::kNew | CVSListBox::kDelete | CVSListBox::kProperties |
                               CVSListBox::kMoveUp | CVSListBox::kMoveDown);
}

CModelDialog::~CModelDialog()
{
    // Cleared so the list no longer calls back into this dialog while it is being destroyed.
    m_list->SetNotifier(nullptr);
}

bool CModelDialog::OnInitDialog()
{
    // The axes are listed before any entry is loaded, so Load can select the entry's axis index in
    // a filled combo.
    m_fields.FillAxes(m_yAxisCount);
    CVSListCtrl* list = m_list->GetListCtrl();
    for (auto& entry : m_entries)
        list->AddItem(new CModelListItem(std::move(entry)));
    // After the moves the vector holds only empty pointers; until OK the rows are the entries'
    // only holders.
    m_entries.clear();
    // The notifier is set once the rows are in. OnSelectionChanged is then called directly, so the
    // fields show row 0, or are emptied and disabled when the list is empty.
    m_list->SetNotifier(this);
    if (list->GetItemCount() > 0)
        list->SelectItem(0);
    OnSelectionChanged(list->GetCurrentItem());
    return CDialog::OnInitDialog();
}

bool CModelDialog::exchangeFields(bool save)
{
    // With no current row there is nothing to exchange, and this counts as success so OK can still
    // close.
    if (!m_current)
        return true;
    if (save)
        return m_fields.Store(*m_current->entry);
    m_fields.Load(*m_current->entry);
    return true;
}

CVSListCtrlItem* CModelDialog::CreateNewItem()
{
    // The result is ignored: a refused number field does not stop a new row, and that field keeps
    // its stored value.
    exchangeFields(true);
    int kind = 0;
    QString name;
    // A cancelled ask or an empty name makes no row.
    if (!m_askNewModel || !m_askNewModel(kind, name) || name.isEmpty())
        return nullptr;
    auto entry = std::make_shared<CModelInfo>(kind, name);
    // An entry whose construction made no model is not added.
    if (!entry->m_pModel)
        return nullptr;
    return new CModelListItem(std::move(entry));
}

bool CModelDialog::OnBeforeLeaveItem(CVSListCtrlItem*)
{
    // Leaving a row is never blocked, even when a field was refused.
    exchangeFields(true);
    return true;
}

void CModelDialog::OnSelectionChanged(CVSListCtrlItem* item)
{
    // The item may be null when no row is selected, which empties and disables the fields.
    m_current = static_cast<CModelListItem*>(item);
    exchangeFields(false);
    m_fields.Enable(m_current != nullptr);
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
    // An entry without a model opens no style dialog.
    if (row && row->entry->m_pModel)
        EditModelStyle(*row->entry->m_pModel, this);
}

bool CModelDialog::DoDataExchange(bool save)
{
    // Loading needs nothing here, because the fields follow the selection.
    if (!save)
        return true;
    // A refused number field keeps the dialog open with that field focused.
    if (!exchangeFields(true))
        return false;
    CVSListCtrl* list = m_list->GetListCtrl();
    // The pointers are copied, so the rows keep their entries until the dialog goes.
    m_entries.clear();
    for (int i = 0; i < list->GetItemCount(); ++i)
        m_entries.push_back(static_cast<CModelListItem*>(list->GetItem(i))->entry);
    return true;
}
