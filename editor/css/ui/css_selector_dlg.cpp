/*
 * Edits the builder's class name and its global flag. Loading copies the two members into the edit
 * and the check box. Storing trims the name and checks it before writing both members back.
 */
#include "editor/css/ui/css_selector_dlg.h"

#include "editor/css/css_class_names.h"
#include "editor/css/ui/css_edit_ids.h"

#include "platform/classlib/message_box.h"

#include "ui_css_selector_dlg.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

CCssSelectorDlg::CCssSelectorDlg(QWidget* parent)
    : CDialog(IDD_CSS_SELECTOR, parent)
    , m_ui(std::make_unique<Ui::CssSelectorDlg>())
{
    m_ui->setupUi(this);
    m_ui->nameLabel->setObjectName(ObjectNameOf(0xFFFF));
    connect(m_ui->id1, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_ui->id2, &QPushButton::clicked, this, [this] { OnCancel(); });
}

CCssSelectorDlg::~CCssSelectorDlg() = default;

bool CCssSelectorDlg::DoDataExchange(bool save)
{
    if (!save) {
        m_ui->id151->setText(m_name);
        m_ui->id301->setChecked(m_globalTemplate);
        return true;
    }
    const QString name = m_ui->id151->text().trimmed();
    // An empty name passes. A rejected name leaves both members unchanged, focuses and selects the
    // edit, and returns false, so the dialog stays open.
    if (!name.isEmpty() && !CssClassNames::IsCssIdentifier(name)) {
        AfxMessageBox(IDS_CSS_BAD_CLASS_NAME, MB_OK | MB_ICONEXCLAMATION);
        m_ui->id151->setFocus();
        m_ui->id151->selectAll();
        return false;
    }
    m_name = name;
    m_globalTemplate = m_ui->id301->isChecked();
    return true;
}
