/*
 * Asks for a new curve entry's name and kind. The name starts from a resource string, and the
 * kinds come from the model factory's type list. Ask runs the dialog modally and hands both back
 * on OK.
 */
#include "gridwright/select_model_dlg.h"

#include "controls/dialogs/ok_cancel_row.h"
#include "gridwright/model/model_factory.h"
#include "platform/classlib/message_box.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

CSelectModelDlg::CSelectModelDlg(QWidget* parent)
    : CDialog(IDD, parent)
    , m_strName(LoadResourceString(kDefaultNameId))
{
    auto* form = new QFormLayout;
    // Each label's text is the resource's next static text.
    auto* nameLabel = new QLabel(this);
    nameLabel->setObjectName(ObjectNameOf(0xFFFF));
    m_name = new QLineEdit(this);
    m_name->setObjectName(ObjectNameOf(IdName));
    nameLabel->setBuddy(m_name);
    form->addRow(nameLabel, m_name);
    auto* kindsLabel = new QLabel(this);
    kindsLabel->setObjectName(ObjectNameOf(0xFFFF));
    m_kinds = new QListWidget(this);
    m_kinds->setObjectName(ObjectNameOf(IdKinds));
    kindsLabel->setBuddy(m_kinds);
    form->addRow(kindsLabel, m_kinds);

    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    AddOkCancelRow(this, column);
}

bool CSelectModelDlg::OnInitDialog()
{
    // The list is filled only while empty, so a second OnInitDialog does not add the kinds twice.
    if (m_kinds->count() == 0) {
        QStringList names;
        CModelFactory::Get().FillTypeList(names);
        m_kinds->addItems(names);
    }
    return CDialog::OnInitDialog();
}

bool CSelectModelDlg::DoDataExchange(bool save)
{
    if (!save) {
        m_name->setText(m_strName);
        // The proposed name is there to be typed over.
        m_name->selectAll();
        // A stored kind outside the list falls back to the first row.
        m_kinds->setCurrentRow(m_nKind >= 0 && m_nKind < m_kinds->count() ? m_nKind : 0);
        return true;
    }
    m_strName = m_name->text();
    m_nKind = m_kinds->currentRow();
    // When no kind is selected, currentRow() is -1 and the exchange fails.
    return m_nKind >= 0;
}

bool CSelectModelDlg::Ask(QWidget* parent, int& kind, QString& name)
{
    CSelectModelDlg dialog(parent);
    if (dialog.DoModal() != IDOK)
        return false;
    kind = dialog.m_nKind;
    name = dialog.m_strName;
    return true;
}
