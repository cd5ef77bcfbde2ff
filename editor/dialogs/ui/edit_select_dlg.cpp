/*
 * Runs the list box dialog on a CSelectElementData that the caller owns and that is edited in
 * place. The constructor lays out the fields with CTableDialogForm and leaves a placeholder at
 * 401. OnInitDialog builds a grid there from its resource and fills the options from row 1 on,
 * leaving row 0 and column 0 to titles and row numbers. DoDataExchange moves the fields both ways
 * and, on save, rebuilds the option list from the grid.
 */
#include "editor/dialogs/ui/edit_select_dlg.h"

#include "controls/grid/grid_view.h"
#include "editor/dialogs/table_dialog_ids.h"
#include "editor/dialogs/ui/table_dialog_form.h"
#include "framework/widgets/data_exchange.h"
#include "platform/classlib/message_box.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace {
// Grid columns; column 0 holds the row number.
constexpr int kTextColumn = 1;
constexpr int kValueColumn = 2;
constexpr int kSelectedColumn = 3;
} // namespace

CEditSelectDlg::CEditSelectDlg(CSelectElementData& data, QWidget* parent)
    : CDialog(IDD, parent)
    , m_data(data)
{
    CTableDialogForm form(*this);
    form.Add(151, QStringLiteral("ID:"), new QLineEdit(form.Parent()));
    form.Add(152, QStringLiteral("&Name:"), new QLineEdit(form.Parent()));
    // The arrows keep to the range; a size typed beyond it is refused on OK.
    form.AddSpin(153, QStringLiteral("Size:"), -99999, 99999);
    form.Add(301, QString(), new QCheckBox(QStringLiteral("Locked"), form.Parent()));
    form.Add(302, QString(), new QCheckBox(QStringLiteral("Multiple choice"), form.Parent()));
    auto* placeholder = new QLabel(form.Parent());
    placeholder->setMinimumSize(500, 240);
    form.Add(401, QStringLiteral("Options:"), placeholder);
    setMinimumWidth(560);
}

bool CEditSelectDlg::OnInitDialog()
{
    m_grid = new CGridControl(0, 0, 0, 0, this);
    m_grid->StretchColumn = kTextColumn;
    m_grid->CreateFromDlgItem(401, this);
    m_grid->setFocusPolicy(Qt::StrongFocus);
    m_grid->LoadFromResource(IDR_SELECT_OPTIONS_GRID);
    m_grid->SetColumnTitles(IDS_SELECT_COLUMN_TITLES);
    // One title row plus the rows the data asks for. The grid only grows, and rows added from 1 on
    // get their number in column 0: a resource with 3 rows and 6 wanted numbers rows 3, 4 and 5.
    const int rows = 1 + m_data.OptionRowCount();
    if (m_grid->GetRowCount() < rows) {
        const int before = m_grid->GetRowCount();
        m_grid->SetRowCount(rows);
        for (int row = std::max(before, 1); row < rows; ++row)
            m_grid->SetItemText(row, 0, QString::number(row));
    }
    // Option i goes to row i + 1; options beyond the grid's last row are not shown.
    for (int i = 0; i < m_data.options.size() && i + 1 < m_grid->GetRowCount(); ++i) {
        const SelectOption& option = m_data.options.at(i);
        m_grid->SetItemText(i + 1, kTextColumn, option.text);
        m_grid->SetItemText(i + 1, kValueColumn, option.value);
        // Selected is stored as the text "1", and only exactly "1" reads back as selected.
        m_grid->SetItemText(i + 1, kSelectedColumn, option.selected ? QStringLiteral("1") : QString());
    }
    // Filling the grid is not a user change, so the modified flag starts clear.
    m_grid->SetModified(false);
    return CDialog::OnInitDialog();
}

bool CEditSelectDlg::DoDataExchange(bool save)
{
    auto* id = Item<QLineEdit>(151);
    auto* name = Item<QLineEdit>(152);
    auto* size = Item<QSpinBox>(153);
    auto* locked = Item<QCheckBox>(301);
    auto* multiple = Item<QCheckBox>(302);
    if (!save) {
        id->setText(m_data.id);
        name->setText(m_data.name);
        size->setValue(m_data.size);
        locked->setChecked(m_data.locked);
        multiple->setChecked(m_data.multiple);
        return true;
    }
    // interpretText takes in a value still being typed before it is checked. A size outside
    // kMinimumSize to kMaximumSize stops the save before any field of m_data changes.
    size->interpretText();
    if (!DDV_MinMaxInt(true, size->value(), CSelectElementData::kMinimumSize, CSelectElementData::kMaximumSize, size))
        return false;
    m_data.id = id->text();
    m_data.name = name->text();
    m_data.size = size->value();
    m_data.locked = locked->isChecked();
    m_data.multiple = multiple->isChecked();
    // Rows without a text are dropped, with their values.
    m_data.options.clear();
    // Row 0 holds titles and is skipped; the order of the rows becomes the order of the options.
    for (int row = 1; row < m_grid->GetRowCount(); ++row) {
        const QString text = m_grid->GetItemText(row, kTextColumn);
        if (!text.isEmpty())
            m_data.options.append({text, m_grid->GetItemText(row, kValueColumn),
                                   m_grid->GetItemText(row, kSelectedColumn) == u"1"});
    }
    return true;
}
