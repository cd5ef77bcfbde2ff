/*
 * Shows every control of the catalogue as a checkable list row and, on OK, hands the catalogue one
 * flag per control. Each row stores its index in All() under Qt::UserRole. The flags are matched
 * by that stored index and not by row position.
 */
#include "editor/component_customize_dlg.h"

#include "editor/htmltools/control_catalogue.h"

#include "ui_component_customize_dlg.h"

#include <QListWidget>
#include <QPushButton>

CComponentCustomizeDlg::CComponentCustomizeDlg(CControlCatalogue& catalogue, QWidget* parent)
    : CDialog(IDD_COMPONENT_CUSTOMIZE, parent)
    , m_catalogue(catalogue)
    , m_ui(std::make_unique<Ui::ComponentCustomizeDlg>())
{
    m_ui->setupUi(this);
    connect(m_ui->id1, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_ui->id2, &QPushButton::clicked, this, [this] { OnCancel(); });
}

CComponentCustomizeDlg::~CComponentCustomizeDlg() = default;

QListWidget* CComponentCustomizeDlg::GetList() const
{
    return m_ui->id401;
}

bool CComponentCustomizeDlg::OnInitDialog()
{
    QListWidget* list = m_ui->id401;
    list->clear();
    const qsizetype shown = m_catalogue.Shown().size();
    const QList<ActiveXControlClass> all = m_catalogue.All();
    for (qsizetype i = 0; i < all.size(); ++i) {
        auto* item = new QListWidgetItem(all.at(i).name, list);
        item->setData(Qt::UserRole, int(i));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // The first Shown().size() entries of All() start ticked, which takes All() to list the
        // shown controls first; with 3 shown, rows 0 to 2 are ticked.
        item->setCheckState(i < shown ? Qt::Checked : Qt::Unchecked);
    }
    return CDialog::OnInitDialog();
}

bool CComponentCustomizeDlg::DoDataExchange(bool saveAndValidate)
{
    // Loading does nothing here, because OnInitDialog has already filled the list.
    if (!saveAndValidate)
        return true;
    QList<bool> ticked(m_catalogue.All().size(), false);
    QListWidget* list = m_ui->id401;
    for (int row = 0; row < list->count(); ++row) {
        const int index = list->item(row)->data(Qt::UserRole).toInt();
        // A row whose stored index is outside All() is skipped, and a control without a row stays
        // false, that is, unticked.
        if (index >= 0 && index < ticked.size())
            ticked[index] = list->item(row)->checkState() == Qt::Checked;
    }
    m_catalogue.Customize(ticked);
    return true;
}
