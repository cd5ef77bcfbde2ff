/*
 * Lays out the insert table dialog in code: column and row spin boxes, a template list, and a
 * description label under it. The template list is filled in OnInitDialog. A change of template
 * updates m_templateIndex and the description, and DoDataExchange checks the counts before storing
 * them.
 */
#include "editor/dialogs/ui/table_insert_dlg.h"

#include "editor/dialogs/ui/table_dialog_form.h"
#include "framework/widgets/data_exchange.h"

#include <QComboBox>
#include <QLabel>
#include <QSpinBox>

CTableInsertDlg::CTableInsertDlg(const CTableTemplates& templates, QWidget* parent)
    : CDialog(IDD, parent)
    , m_templates(templates)
{
    CTableDialogForm form(*this);
    m_columnsEdit = form.AddSpin(151, QStringLiteral("Number of columns:"), 1, 1000);
    m_rowsEdit = form.AddSpin(152, QStringLiteral("Number of &rows:"), 1, 1000);
    m_templateList = form.AddList(451, QStringLiteral("Template:"));
    m_description = form.AddStatic(101, QString());
    m_description->setMinimumHeight(m_description->fontMetrics().height() * 3);
    m_description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    connect(m_templateList, &QComboBox::currentIndexChanged, this, [this] { OnTemplateChanged(); });
}

bool CTableInsertDlg::OnInitDialog()
{
    // Without a templates document the list stays empty and the index is set to -1, which
    // OnTemplateChanged then keeps.
    if (m_templates.HasDocument())
        m_templateList->addItems(m_templates.Names());
    else
        m_templateIndex = -1;
    CDialog::OnInitDialog();
    OnTemplateChanged();
    return true;
}

bool CTableInsertDlg::DoDataExchange(bool saveAndValidate)
{
    if (!saveAndValidate) {
        m_columnsEdit->setValue(m_columns);
        m_rowsEdit->setValue(m_rows);
        {
            // Signals are blocked so that setting the index does not run OnTemplateChanged;
            // OnInitDialog shows the description itself afterwards.
            const QSignalBlocker quiet(m_templateList);
            m_templateList->setCurrentIndex(m_templateIndex);
        }
        m_templateList->setEnabled(m_templateIndex != -1);
        return true;
    }
    // Text typed but not yet taken by the spin boxes is read in before the values are checked.
    m_columnsEdit->interpretText();
    m_rowsEdit->interpretText();
    const int columns = m_columnsEdit->value();
    if (!DDV_MinMaxInt(true, columns, 1, 100, m_columnsEdit))
        return false;
    const int rows = m_rowsEdit->value();
    if (!DDV_MinMaxInt(true, rows, 1, 1000, m_rowsEdit))
        return false;
    m_columns = columns;
    m_rows = rows;
    return true;
}

void CTableInsertDlg::OnTemplateChanged()
{
    if (m_templateIndex != -1)
        m_templateIndex = m_templateList->currentIndex();
    m_description->setText(m_templates.Description(m_templateIndex));
}
