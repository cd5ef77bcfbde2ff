/*
 * Builds the group-choice dialog in code: a labelled list and OK and Cancel buttons, with object
 * names that carry their control numbers. The list is filled from m_groups at initialisation. When
 * loading, the data exchange preselects m_strName; when saving, it reads the current item back
 * into it. A double-click on an item accepts the dialog just as OK does.
 */
#include "classwarden/new_group_dlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

CNewGroupDlg::CNewGroupDlg(QWidget* parent)
    : CDialog(IDD, parent)
    , m_list(new QListWidget(this))
{
    setWindowTitle(QStringLiteral("New Group"));
    m_list->setObjectName(ObjectNameOf(401));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Group:"), this);
    label->setObjectName(ObjectNameOf(101));
    layout->addWidget(label);
    layout->addWidget(m_list);
    auto* box = new QDialogButtonBox(this);
    auto* ok = box->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(ObjectNameOf(1));
    box->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole)->setObjectName(ObjectNameOf(2));
    layout->addWidget(box);
    resize(280, 300);
    connect(box, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(box, &QDialogButtonBox::rejected, this, [this] { OnCancel(); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { OnOK(); });
}

CNewGroupDlg::~CNewGroupDlg() = default;

bool CNewGroupDlg::OnInitDialog()
{
    // The list is refilled from m_groups on every initialisation, dropping earlier items.
    m_list->clear();
    m_list->addItems(m_groups);
    return CDialog::OnInitDialog();
}

bool CNewGroupDlg::DoDataExchange(bool saveAndValidate)
{
    if (saveAndValidate) {
        const QListWidgetItem* item = m_list->currentItem();
        // With no item chosen, the name becomes empty.
        m_strName = item ? item->text() : QString();
    } else {
        const QList<QListWidgetItem*> found = m_list->findItems(m_strName, Qt::MatchExactly);
        // A name that is not in the list leaves no item preselected.
        if (!found.isEmpty())
            m_list->setCurrentItem(found.first());
    }
    return true;
}
