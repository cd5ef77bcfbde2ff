/*
 * Lists the entries of a backup restore as checkable rows, each with its name and modification
 * date and carrying the entry's index. Two buttons check or clear every row. On OK the indexes of
 * the checked rows, in list order, are gathered in m_checked for the caller.
 */
#include "editor/restore_files_dlg.h"

#include "editor/page_file_ids.h"
#include "framework/core/lang_resource_manager.h"
#include "framework/widgets/wait_cursor.h"

#include "ui_restore_files_dlg.h"

#include <QHeaderView>

#include <ctime>

CRestoreFilesDlg::CRestoreFilesDlg(const CBackupRestore& restore, QWidget* parent)
    : CDialog(IDD_RESTORE_FILES, parent)
    , m_ui(std::make_unique<Ui::RestoreFilesDlg>())
    , m_restore(restore)
{
    m_ui->setupUi(this);
    connect(m_ui->id201, &QPushButton::clicked, this, [this] { checkAll(true); });
    connect(m_ui->id202, &QPushButton::clicked, this, [this] { checkAll(false); });
    connect(m_ui->id1, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_ui->id2, &QPushButton::clicked, this, [this] { OnCancel(); });
}

CRestoreFilesDlg::~CRestoreFilesDlg() = default;

// Renders the time in the C library's "%c" form: the Qt date and time are moved field by field
// into a tm, with years counted from 1900 and months from 0.
QString CRestoreFilesDlg::FormatDate(const QDateTime& when)
{
    // An invalid time leaves the date cell empty.
    if (!when.isValid())
        return {};
    const QDate date = when.date();
    const QTime time = when.time();
    std::tm parts{};
    parts.tm_year = date.year() - 1900;
    parts.tm_mon = date.month() - 1;
    parts.tm_mday = date.day();
    // Qt numbers days 1 (Monday) to 7 (Sunday); modulo 7 gives tm's 0 for Sunday and keeps 1 to 6.
    parts.tm_wday = date.dayOfWeek() % 7;
    parts.tm_yday = date.dayOfYear() - 1;
    parts.tm_hour = time.hour();
    parts.tm_min = time.minute();
    parts.tm_sec = time.second();
    // A value of -1 leaves it to the C library whether daylight saving time applies.
    parts.tm_isdst = -1;
    char text[128];
    // strftime returns 0 when the text would not fit in 128 bytes, and the cell is then empty; the
    // bytes are read in the local 8-bit encoding.
    const size_t length = std::strftime(text, sizeof text, "%c", &parts);
    return QString::fromLocal8Bit(text, qsizetype(length));
}

bool CRestoreFilesDlg::OnInitDialog()
{
    const CWaitCursor wait;
    QTreeWidget* list = m_ui->id401;
    list->setHeaderLabels({LangString(IDS_RESTORE_FILE_NAME), LangString(IDS_RESTORE_DATE)});
    list->clear();
    for (const CBackupRestore::Entry& entry : m_restore.GetEntries()) {
        auto* row = new QTreeWidgetItem(list, {entry.name, FormatDate(entry.modified)});
        // The entry's index rides on the row, so checked rows map back to entries by index rather
        // than by position.
        row->setData(0, Qt::UserRole, QVariant::fromValue<qulonglong>(entry.index));
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(0, Qt::Unchecked);
    }
    // Columns are sized to their contents once all rows exist.
    list->header()->resizeSections(QHeaderView::ResizeToContents);
    if (list->topLevelItemCount() > 0)
        list->scrollToItem(list->topLevelItem(0));
    return CDialog::OnInitDialog();
}

void CRestoreFilesDlg::checkAll(bool checked)
{
    for (int i = 0; i < m_ui->id401->topLevelItemCount(); ++i)
        m_ui->id401->topLevelItem(i)->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

bool CRestoreFilesDlg::DoDataExchange(bool saveAndValidate)
{
    // Only the save direction does anything, since OnInitDialog fills the rows; m_checked is
    // rebuilt each time, so a repeated OK adds no duplicates.
    if (saveAndValidate) {
        m_checked.clear();
        for (int i = 0; i < m_ui->id401->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = m_ui->id401->topLevelItem(i);
            if (row->checkState(0) == Qt::Checked)
                m_checked.push_back(row->data(0, Qt::UserRole).toULongLong());
        }
    }
    return true;
}
