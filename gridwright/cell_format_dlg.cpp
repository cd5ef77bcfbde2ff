#include "gridwright/cell_format_dlg.h"

#include "controls/dialogs/ok_cancel_row.h"
#include "controls/grid/cell_format.h"
#include "controls/grid/grid_model.h"
#include "controls/propgrid/grid_property.h"
#include "controls/propgrid/grid_property_color.h"
#include "controls/propgrid/grid_property_font.h"
#include "controls/propgrid/xml_property_grid.h"
#include "framework/widgets/vs_list_box.h"
#include "gridwright/model/table_operations.h"
#include "platform/classlib/message_box.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

// One list row: a working copy of a format and how many cells use it.
class CCellFormatItem : public CVSListCtrlItem
{
public:
    explicit CCellFormatItem(const CCellFormat& source, int useCount = 0) : format(source), useCount(useCount) {}
    QString GetText() const override { return text; }
    void SetText(const QString& value) override
    {
        // An edit in place renames the format; the count is put back by the
        // dialog.
        if (GetState() & kTextEdited)
            format.Name = value;
        text = value;
    }

    CCellFormat format;
    int useCount;
    QString text;
};

CCellFormatDlg::CCellFormatDlg(CGridModel& grid, QWidget* parent) : CDialog(IDD, parent), m_grid(grid)
{
    setWindowTitle(QStringLiteral("Cell Formats"));
    auto* placeholder = new QWidget(this);
    auto* gridPlaceholder = new QWidget(this);
    auto* row = new QHBoxLayout;
    row->addWidget(placeholder, 1);
    row->addWidget(gridPlaceholder, 2);
    auto* column = new QVBoxLayout(this);
    column->addLayout(row, 1);
    AddOkCancelRow(this, column);
    resize(560, 420);

    m_list = new CVSListBox(this);
    placeholder->setObjectName(ObjectNameOf(901));
    m_list->CreateOnPlaceHolder(placeholder);
    m_list->SetStandardButtons(CVSListBox::kNew | CVSListBox::kDelete);

    // The property grid stands where control 601 stands, in its tab order.
    m_properties = new CXmlPropertyGrid(this);
    delete row->replaceWidget(gridPlaceholder, m_properties);
    setTabOrder(m_list, m_properties);
    delete gridPlaceholder;
    m_properties->setObjectName(ObjectNameOf(601));

}

CCellFormatDlg::~CCellFormatDlg()
{
    // Both controls talk to this object while they go.
    m_properties->SetChangeNotifier(nullptr);
    m_list->SetNotifier(nullptr);
}

bool CCellFormatDlg::OnInitDialog()
{
    if (!m_properties->HasDescription() && m_properties->LoadDescription(QStringLiteral("PROPERTIES.XML")))
        m_properties->BuildFromPath(QStringLiteral("/root/CellFormat"));
    m_properties->SetChangeNotifier(this);

    std::vector<int> counts(size_t(m_grid.GetFormatCount()), 0);
    for (int r = 0; r < m_grid.GetRowCount(); ++r) {
        for (int c = 0; c < m_grid.GetColumnCount(); ++c) {
            const CGridCell* cell = m_grid.GetCell(r, c);
            if (cell && cell->GetFormatIndex() >= 0 && cell->GetFormatIndex() < int(counts.size()))
                ++counts[size_t(cell->GetFormatIndex())];
        }
    }
    CVSListCtrl* list = m_list->GetListCtrl();
    for (int i = list->GetItemCount() == 0 ? 0 : m_grid.GetFormatCount(); i < m_grid.GetFormatCount(); ++i) {
        CCellFormat* format = m_grid.GetFormat(i);
        // A nameless format is named after its place, counted from 1, and
        // keeps that name.
        if (format->Name.isEmpty())
            format->Name = QStringLiteral("Format %1").arg(i + 1);
        auto* item = new CCellFormatItem(*format, counts[size_t(i)]);
        updateItemText(item);
        list->AddItem(item);
    }
    m_list->SetNotifier(this);
    if (!list->GetCurrentItem()) {
        list->SelectItem(0);
        OnSelectionChanged(list->GetCurrentItem());
    }
    return CDialog::OnInitDialog();
}

void CCellFormatDlg::updateItemText(CCellFormatItem* item) const
{
    item->SetState(item->GetState() & ~CVSListCtrlItem::kTextEdited);
    item->SetText(LoadResourceString(kTimesUsed, QStringLiteral("%1 (%2 times used)"))
                      .arg(item->format.Name)
                      .arg(item->useCount));
    m_list->GetListCtrl()->viewport()->update();
}

void CCellFormatDlg::DoPropertyExchange(CGridProperty* property)
{
    if (!property || !m_current)
        return;
    CCellFormat& format = m_current->format;
    const bool store = property->IsChanged();
    const uint32_t id = property->GetData();
    if (id >= kFirstStyleRow && id < kFirstStyleRow + 22) {
        ExchangeFlagRange(property, kFirstStyleRow, format.TextFlags);
    } else if (id == kFontRow) {
        if (auto* font = dynamic_cast<CGridPropertyFont*>(property))
            store ? void(format.Font = font->GetLogFont()) : font->SetLogFont(format.Font);
    } else if (id == kTextColorRow || id == kBackColorRow) {
        WinApi::COLORREF& color = id == kTextColorRow ? format.TextColor : format.BackColor;
        if (auto* row = dynamic_cast<CGridPropertyColor*>(property))
            store ? void(color = row->GetColor() & 0xFFFFFF) : row->SetColor(color);
    }
}

void CCellFormatDlg::OnSelectionChanged(CVSListCtrlItem* item)
{
    // Changes were stored as they were made; the grid now shows the new one.
    m_current = static_cast<CCellFormatItem*>(item);
    m_properties->setEnabled(m_current != nullptr);
    if (m_current)
        m_properties->UpdateAllValues();
}

CVSListCtrlItem* CCellFormatDlg::CreateNewItem()
{
    // A new format as the table makes them: vertically centred, window
    // colours, the program's default font.
    auto* item = new CCellFormatItem(CCellFormat());
    item->format.Name = QStringLiteral("Format %1").arg(m_list->GetListCtrl()->GetItemCount() + 1);
    updateItemText(item);
    m_steps.push_back({true, m_list->GetListCtrl()->GetItemCount()});
    return item;
}

bool CCellFormatDlg::OnBeforeRemoveItem(CVSListCtrlItem* item)
{
    CVSListCtrl* list = m_list->GetListCtrl();
    const int index = list->IndexOf(item);
    if (index < 0 || list->GetItemCount() <= 1)
        return false;
    auto* entry = static_cast<CCellFormatItem*>(item);
    if (entry->useCount > 0 && AfxMessageBox(kFormatInUse, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    // The cells move as the table will move them: to the format before,
    // or those of format 0 to the one that becomes format 0.
    auto* heir = static_cast<CCellFormatItem*>(list->GetItem(index == 0 ? 1 : index - 1));
    heir->useCount += entry->useCount;
    updateItemText(heir);
    if (m_current == entry)
        m_current = nullptr;
    m_steps.push_back({false, index});
    return true;
}

bool CCellFormatDlg::DoDataExchange(bool save)
{
    if (!save)
        return true;
    // The steps are replayed once; the values are copied over whatever the
    // table holds then, so a second exchange changes nothing more.
    for (const Step& step : m_steps) {
        if (step.add)
            m_grid.AddFormat(std::make_unique<CCellFormat>());
        else
            CTableOperations::DeleteCellFormat(m_grid, step.index);
    }
    m_steps.clear();
    CVSListCtrl* list = m_list->GetListCtrl();
    for (int i = 0; i < list->GetItemCount() && i < m_grid.GetFormatCount(); ++i) {
        CCellFormat* target = m_grid.GetFormat(i);
        const int usage = target->UsageCount;
        *target = static_cast<CCellFormatItem*>(list->GetItem(i))->format;
        target->UsageCount = usage;
    }
    return true;
}
