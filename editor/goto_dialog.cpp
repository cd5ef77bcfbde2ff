/*
 * The Go To dialog. Its buttons run OnOK and OnCancel, and DoDataExchange moves the line number
 * between control 151 and m_line.
 */
#include "editor/goto_dialog.h"

#include "framework/widgets/data_exchange.h"

#include "ui_goto_dialog.h"

#include <QPushButton>

CGotoDialog::CGotoDialog(QWidget* parent)
    : CDialog(IDD_GOTO, parent)
    , m_ui(std::make_unique<Ui::GotoDialog>())
{
    m_ui->setupUi(this);
    m_ui->lineLabel->setObjectName(ObjectNameOf(0xFFFF));
    connect(m_ui->id1, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_ui->id2, &QPushButton::clicked, this, [this] { OnCancel(); });
}

CGotoDialog::~CGotoDialog() = default;

bool CGotoDialog::DoDataExchange(bool saveAndValidate)
{
    // The range check runs only when the text was read as a number, because && stops at the first
    // failure.
    return DDX_TextInt(*this, saveAndValidate, 151, m_line)
           && DDV_MinMaxInt(saveAndValidate, m_line, 1, kMaxLine, GetDlgItem(151));
}
