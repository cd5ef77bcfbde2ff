/*
 * Shows the id and class fields and copies them to and from m_id and m_class. With saveAndValidate
 * set, DoDataExchange reads both line edits; otherwise it fills them. It never refuses the input.
 * The two buttons call OnOK and OnCancel.
 */
#include "editor/id_and_class_dlg.h"

#include "ui_id_and_class_dlg.h"

CIdAndClassDlg::CIdAndClassDlg(QWidget* parent)
    : CDialog(IDD, parent)
    , m_ui(std::make_unique<Ui::IdAndClassDlg>())
{
    m_ui->setupUi(this);
    m_ui->idLabel->setObjectName(ObjectNameOf(0xFFFF));
    m_ui->classLabel->setObjectName(ObjectNameOf(0xFFFF));
    connect(m_ui->id1, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_ui->id2, &QPushButton::clicked, this, [this] { OnCancel(); });
}

CIdAndClassDlg::~CIdAndClassDlg() = default;

bool CIdAndClassDlg::DoDataExchange(bool saveAndValidate)
{
    if (saveAndValidate) {
        m_id = m_ui->id151->text();
        m_class = m_ui->id152->text();
    } else {
        m_ui->id151->setText(m_id);
        m_ui->id152->setText(m_class);
    }
    return true;
}
