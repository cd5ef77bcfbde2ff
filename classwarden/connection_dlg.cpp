/*
 * Dialog for editing a list of database connections: a list of names, the selected connection's
 * string and user-data flag, and buttons to add, delete and rename. m_connections holds the data,
 * and m_nCurrent holds the index of the entry shown in the fields, or -1. Every move to another
 * entry first saves the fields into the old entry with UpdateData(true). Then select points
 * m_nCurrent at the new entry and loads it with UpdateData(false). m_filling is set while the code
 * itself changes the list, so those changes do not trigger that save-and-load.
 */
#include "classwarden/connection_dlg.h"
#include "classwarden/control_with_id.h"

#include "classwarden/data_source_dlg.h"
#include "controls/widgets/line_input_dlg.h"
#include "platform/classlib/message_box.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr uint32_t IDS_RENAME = 202;
constexpr uint32_t IDS_RENAME_PROMPT = 203;

} // namespace

CConnectionDlg::CConnectionDlg(QWidget* parent)
    : CDialog(IDD, parent)
    , m_list(WithId(new QListWidget(this), 401))
    , m_text(WithId(new QLineEdit(this), 151))
    , m_userData(WithId(new QCheckBox(QStringLiteral("User data only"), this), 301))
{
    setWindowTitle(QStringLiteral("Database"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(WithId(new QLabel(QStringLiteral("Connections:"), this), 101), 0, 0, 1, 2);
    grid->addWidget(m_list, 1, 0);
    auto* buttons = new QVBoxLayout;
    auto* add = WithId(new QPushButton(QStringLiteral("New..."), this), 201);
    auto* remove = WithId(new QPushButton(QStringLiteral("Delete"), this), 202);
    auto* rename = WithId(new QPushButton(QStringLiteral("Rename..."), this), 203);
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addWidget(rename);
    buttons->addStretch(1);
    grid->addLayout(buttons, 1, 1);
    grid->addWidget(WithId(new QLabel(QStringLiteral("Connection string:"), this), 102), 2, 0, 1, 2);
    grid->addWidget(m_text, 3, 0, 1, 2);
    grid->addWidget(m_userData, 4, 0, 1, 2);
    auto* box = new QDialogButtonBox(this);
    box->addButton(WithId(new QPushButton(QStringLiteral("OK"), this), 1), QDialogButtonBox::AcceptRole);
    box->addButton(WithId(new QPushButton(QStringLiteral("Cancel"), this), 2), QDialogButtonBox::RejectRole);
    grid->addWidget(box, 5, 0, 1, 2);
    resize(460, 360);

    connect(box, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(box, &QDialogButtonBox::rejected, this, [this] { OnCancel(); });
    connect(add, &QPushButton::clicked, this, &CConnectionDlg::OnNew);
    connect(remove, &QPushButton::clicked, this, &CConnectionDlg::OnDelete);
    connect(rename, &QPushButton::clicked, this, &CConnectionDlg::OnRename);
    // Ignored while m_filling is set, so clearing or refilling the list does not save the fields
    // into the wrong entry.
    connect(m_list, &QListWidget::currentRowChanged, this, [this] {
        if (!m_filling)
            OnSelectionChanged();
    });
}

CConnectionDlg::~CConnectionDlg() = default;

bool CConnectionDlg::OnInitDialog()
{
    // The caller's current connection, else the first.
    const qsizetype wanted = m_nCurrent >= 0 && m_nCurrent < qsizetype(m_connections.size())
        ? m_nCurrent
        : (m_connections.empty() ? -1 : 0);
    // No entry is current while the list is filled and the base initialization runs, so any
    // exchange in that window only clears and disables the fields. select then shows the wanted
    // entry.
    m_nCurrent = -1;
    fillList();
    CDialog::OnInitDialog();
    select(wanted);
    return true;
}

bool CConnectionDlg::DoDataExchange(bool saveAndValidate)
{
    // With no current entry, loading clears the fields and saving writes nothing; both leave the
    // fields disabled.
    if (m_nCurrent < 0 || m_nCurrent >= qsizetype(m_connections.size())) {
        if (!saveAndValidate) {
            m_text->clear();
            m_userData->setChecked(false);
        }
        m_text->setEnabled(false);
        m_userData->setEnabled(false);
        return true;
    }
    CConnection& connection = m_connections[size_t(m_nCurrent)];
    if (saveAndValidate) {
        connection.m_strInitString = m_text->text();
        connection.m_bUserData = m_userData->isChecked();
    } else {
        m_text->setText(connection.m_strInitString);
        // Shows the start of a connection string that is longer than the field.
        m_text->setCursorPosition(0);
        m_userData->setChecked(connection.m_bUserData);
    }
    m_text->setEnabled(true);
    m_userData->setEnabled(true);
    return true;
}

void CConnectionDlg::fillList()
{
    // Blocks the row-change handler while clear and addItem move the current row.
    m_filling = true;
    m_list->clear();
    for (const CConnection& connection : m_connections)
        m_list->addItem(connection.m_strName);
    m_filling = false;
}

void CConnectionDlg::select(qsizetype index)
{
    // An out-of-range index becomes -1, e.g. index 3 with three entries. setCurrentRow(-1) then
    // leaves no row current, and the fields are loaded from the new current entry.
    m_nCurrent = index >= 0 && index < qsizetype(m_connections.size()) ? index : -1;
    m_filling = true;
    m_list->setCurrentRow(int(m_nCurrent));
    m_filling = false;
    UpdateData(false);
}

void CConnectionDlg::OnSelectionChanged()
{
    // m_nCurrent still names the old entry here, so the fields are saved into it before the new
    // row is selected.
    UpdateData(true);
    select(m_list->currentRow());
}

void CConnectionDlg::OnNew()
{
    CDataSourceDlg source(this);
    // Cancel or an empty string leaves the list unchanged.
    if (source.DoModal() != IDOK || source.m_strInitString.isEmpty())
        return;
    // Saves pending edits of the shown entry before the new one is appended and selected.
    UpdateData(true);
    CConnection connection;
    connection.m_strName = QStringLiteral("New Connection");
    connection.m_strInitString = source.m_strInitString;
    connection.m_bUserData = true;
    m_connections.push_back(connection);
    fillList();
    select(qsizetype(m_connections.size()) - 1);
}

void CConnectionDlg::OnDelete()
{
    if (m_nCurrent < 0 || m_nCurrent >= qsizetype(m_connections.size()))
        return;
    // Edits in the fields for the deleted entry are dropped, not saved. m_nCurrent is cleared so
    // nothing refers to the erased index, and then the first remaining entry is selected.
    m_connections.erase(m_connections.begin() + m_nCurrent);
    m_nCurrent = -1;
    fillList();
    select(m_connections.empty() ? -1 : 0);
}

void CConnectionDlg::OnRename()
{
    if (m_nCurrent < 0 || m_nCurrent >= qsizetype(m_connections.size()))
        return;
    QString name = m_connections[size_t(m_nCurrent)].m_strName;
    // name starts as the stored name; if the dialog returns false, nothing is changed.
    if (!ShowLineInputDialog(IDS_RENAME, IDS_RENAME_PROMPT, name, this))
        return;
    // The fields are saved before the list is rebuilt with the new name, and the same entry is
    // then reselected and reloaded.
    UpdateData(true);
    m_connections[size_t(m_nCurrent)].m_strName = name;
    const qsizetype current = m_nCurrent;
    fillList();
    select(current);
}
