/*
 * Lists the changed parts of the project and ends with IDYES, with IDNO, or through OnCancel. The
 * caller reads the answer from DoModal.
 */
#include "editor/select_to_save_dlg.h"

#include "editor/editor_ids.h"
#include "platform/classlib/message_box.h"

#include "ui_select_to_save_dlg.h"

CSelectToSaveDlg::CSelectToSaveDlg(const QStringList& changed, QWidget* parent)
    : CDialog(IDD_SELECT_TO_SAVE, parent)
    , m_ui(std::make_unique<Ui::SelectToSaveDlg>())
    , m_changed(changed)
{
    m_ui->setupUi(this);
    // The two texts take the resource's static texts, in order.
    m_ui->static1->setObjectName(ObjectNameOf(0xFFFF));
    m_ui->static2->setObjectName(ObjectNameOf(0xFFFF));
    connect(m_ui->id6, &QPushButton::clicked, this, [this] { EndDialog(IDYES); });
    connect(m_ui->id7, &QPushButton::clicked, this, [this] { EndDialog(IDNO); });
    connect(m_ui->id2, &QPushButton::clicked, this, [this] { OnCancel(); });
}

CSelectToSaveDlg::~CSelectToSaveDlg() = default;

bool CSelectToSaveDlg::OnInitDialog()
{
    // The list is refilled from m_changed each time the dialog opens, so items from an earlier
    // showing never stay. The base OnInitDialog then runs.
    m_ui->id401->clear();
    m_ui->id401->addItems(m_changed);
    return CDialog::OnInitDialog();
}
