/*
 * Asks for a matrix size. A dimension passed as -1 is enabled and starts at 1, while a fixed one
 * is shown but disabled. The exchange checks both dimensions against the range 1 to kMaxSize.
 */
#include "editor/formula/widgets/matrix_dlg.h"

#include "framework/widgets/data_exchange.h"
#include "ui_matrix_dlg.h"

CMatrixDlg::CMatrixDlg(QWidget* parent)
    : CDialog(IDD, parent)
    , m_ui(std::make_unique<Ui::MatrixDlg>())
{
    m_ui->setupUi(this);
    for (QWidget* text : std::initializer_list<QWidget*>{m_ui->dimensionsGroup, m_ui->rowsLabel, m_ui->columnsLabel})
        text->setObjectName(ObjectNameOf(0xFFFF));
    connect(m_ui->id1, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_ui->id2, &QPushButton::clicked, this, [this] { OnCancel(); });
}

CMatrixDlg::~CMatrixDlg() = default;

bool CMatrixDlg::OnInitDialog()
{
    // The enabled state is decided before -1 is replaced by 1, because afterwards an open size
    // could no longer be told from a fixed one.
    m_ui->id151->setEnabled(rows < 0);
    m_ui->id152->setEnabled(columns < 0);
    if (rows < 0)
        rows = 1;
    if (columns < 0)
        columns = 1;
    return CDialog::OnInitDialog();
}

bool CMatrixDlg::DoDataExchange(bool save)
{
    return DDX_TextInt(*this, save, 151, rows) && DDV_MinMaxInt(save, rows, 1, kMaxSize, m_ui->id151)
        && DDX_TextInt(*this, save, 152, columns) && DDV_MinMaxInt(save, columns, 1, kMaxSize, m_ui->id152);
}
