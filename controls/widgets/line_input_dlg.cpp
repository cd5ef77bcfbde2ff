/*
 * Asks for one line of text. The dialog takes its caption and prompt from string resources, grows
 * to fit a wrapped prompt, and moves the edit's text to and from m_strText in DoDataExchange.
 * ShowLineInputDialog seeds m_strText, runs the dialog modally and copies the text back only on
 * OK.
 */
#include "controls/widgets/line_input_dlg.h"

#include "platform/classlib/message_box.h"
#include "platform/classlib/win_app.h"

#include "ui_line_input_dlg.h"

#include <QCoreApplication>
#include <QFontMetrics>

CLineInputDialog::CLineInputDialog(uint32_t titleId, uint32_t promptId, QWidget* parent)
    : CDialog(IDD, parent)
    , m_ui(std::make_unique<Ui::LineInputDlg>())
    , m_titleId(titleId)
    , m_promptId(promptId)
{
    m_ui->setupUi(this);
    // The buttons with ids 1 and 2 act as OK and Cancel.
    connect(m_ui->id1, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_ui->id2, &QPushButton::clicked, this, [this] { OnCancel(); });
}

CLineInputDialog::~CLineInputDialog() = default;

bool CLineInputDialog::OnInitDialog()
{
    // The template's texts and the data first, so that the caption and the
    // prompt below win.
    CDialog::OnInitDialog();
    if (m_titleId)
        setWindowTitle(LoadResourceString(m_titleId));
    else
        setWindowTitle(AfxGetApp() ? AfxGetApp()->GetTitle() : QCoreApplication::applicationName());
    if (m_promptId) {
        QLabel* prompt = m_ui->id101;
        prompt->setText(LoadResourceString(m_promptId));
        // The height the prompt needs is measured at its current width, with word wrap and a
        // practically unlimited height; a three-line prompt in a one-line label gives a grow of
        // about two lines.
        const QRect needed = QFontMetrics(prompt->font())
                                 .boundingRect(QRect(0, 0, prompt->width(), 100000),
                                               Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, prompt->text());
        const int grow = needed.height() - prompt->height();
        if (grow > 0) {
            prompt->resize(prompt->width(), prompt->height() + grow);
            // The edit and both buttons move down by the same amount and the dialog grows with
            // them, so their layout below the taller prompt is kept.
            for (QWidget* below : {static_cast<QWidget*>(m_ui->id151), static_cast<QWidget*>(m_ui->id1),
                                   static_cast<QWidget*>(m_ui->id2)})
                below->move(below->x(), below->y() + grow);
            resize(width(), height() + grow);
        }
    }
    return true;
}

bool CLineInputDialog::DoDataExchange(bool saveAndValidate)
{
    if (saveAndValidate)
        m_strText = m_ui->id151->text();
    else
        m_ui->id151->setText(m_strText);
    return true;
}

bool ShowLineInputDialog(uint32_t titleId, uint32_t promptId, QString& text, QWidget* parent)
{
    CLineInputDialog dialog(titleId, promptId, parent);
    // Set before DoModal, so that the data exchange puts the caller's text in the edit.
    dialog.m_strText = text;
    if (dialog.DoModal() != IDOK)
        return false;
    text = dialog.m_strText;
    return true;
}
