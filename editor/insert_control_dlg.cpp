/*
 * Lists the controls in the catalogue's shown set and, when the dialog closes with OK, reports the
 * class of the selected one. OnInitDialog reloads the catalogue from the profile key and clears
 * the selection and the customized flag. Customize edits the catalogue in place and refills the
 * list. On save, DoDataExchange writes the shown set back to the profile only if Customize ended
 * with OK, and then reads the class of the selected row.
 */
#include "editor/insert_control_dlg.h"

#include "editor/component_customize_dlg.h"
#include "platform/classlib/message_box.h"

#include "ui_insert_control_dlg.h"

#include <QDir>
#include <QFontMetrics>
#include <QListWidget>
#include <QPushButton>

CInsertControlDlg::CInsertControlDlg(const QString& profileKey, QWidget* parent)
    : CDialog(IDD_INSERT_CONTROL, parent)
    , m_profileKey(profileKey)
    , m_ui(std::make_unique<Ui::InsertControlDlg>())
{
    m_ui->setupUi(this);
    m_ui->id401->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // OK stays enabled only while a row is selected, and the server field follows the selection.
    connect(m_ui->id401, &QListWidget::itemSelectionChanged, this, [this] { onSelectionChanged(); });
    // A double-click confirms the same way the OK button does.
    connect(m_ui->id401, &QListWidget::itemDoubleClicked, this, [this] { OnOK(); });
    connect(m_ui->id201, &QPushButton::clicked, this, [this] { OnCustomize(); });
    connect(m_ui->id1, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_ui->id2, &QPushButton::clicked, this, [this] { OnCancel(); });
}

CInsertControlDlg::~CInsertControlDlg() = default;

bool CInsertControlDlg::OnInitDialog()
{
    m_catalogue.Load(m_profileKey);
    m_customized = false;
    m_selected = QUuid();
    fillList();
    return CDialog::OnInitDialog();
}

void CInsertControlDlg::fillList()
{
    QListWidget* list = m_ui->id401;
    // Updates stay off while the list is rebuilt, so it repaints once. The call to
    // onSelectionChanged at the end brings OK and the server field in line with the refilled list.
    list->setUpdatesEnabled(false);
    list->clear();
    const QList<ActiveXControlClass>& shown = m_catalogue.Shown();
    for (qsizetype i = 0; i < shown.size(); ++i) {
        auto* item = new QListWidgetItem(shown.at(i).name, list);
        // Each item stores its index into Shown(). onSelectionChanged and DoDataExchange read the
        // entry back by that index, so the list must be refilled whenever Shown() changes, as
        // OnCustomize does.
        item->setData(Qt::UserRole, int(i));
    }
    list->setUpdatesEnabled(true);
    onSelectionChanged();
}

void CInsertControlDlg::onSelectionChanged()
{
    const QList<QListWidgetItem*> selected = m_ui->id401->selectedItems();
    m_ui->id1->setEnabled(!selected.isEmpty());
    if (selected.isEmpty()) {
        m_ui->id101->clear();
        return;
    }
    const int index = selected.first()->data(Qt::UserRole).toInt();
    // value() returns an empty entry for an index out of range, so the server reads as empty and
    // the not-found text is shown.
    const QString server = m_catalogue.Shown().value(index).serverPath;
    m_ui->id101->setText(server.isEmpty() ? LoadResourceString(IDS_SERVER_NOT_FOUND)
                                          : QDir::toNativeSeparators(server));
}

void CInsertControlDlg::OnCustomize()
{
    CComponentCustomizeDlg customize(m_catalogue, this);
    if (customize.DoModal() != IDOK)
        return;
    // The flag stays set even if a later customize is cancelled. The profile is written only on
    // this dialog's OK.
    m_customized = true;
    fillList();
}

bool CInsertControlDlg::DoDataExchange(bool saveAndValidate)
{
    if (!saveAndValidate)
        return true;
    if (m_customized)
        m_catalogue.SaveShown(m_profileKey);
    const QList<QListWidgetItem*> selected = m_ui->id401->selectedItems();
    // The row's stored index is read the same way as in onSelectionChanged.
    m_selected = selected.isEmpty() ? QUuid()
                                    : m_catalogue.Shown().value(selected.first()->data(Qt::UserRole).toInt()).classId;
    return true;
}
