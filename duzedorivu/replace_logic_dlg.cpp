/*
 * Shows the replace-logic report in a read-only, non-wrapping text edit, with "Save Database"
 * wired to OnOK and "Cancel" to OnCancel. DoDataExchange moves the report between m_strReport and
 * the edit in both directions, turning CR LF into line feeds on the way in.
 */
#include "duzedorivu/replace_logic_dlg.h"

#include "platform/classlib/message_box.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

CReplaceLogicDlg::CReplaceLogicDlg(const QString& report, QWidget* parent)
    : CDialog(kDialog, parent), m_strReport(report)
{
    setWindowTitle(QStringLiteral("Replace Logic"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Messages:"), this);
    label->setObjectName(ObjectNameOf(0xFFFF));
    auto* messages = new QPlainTextEdit(this);
    messages->setObjectName(ObjectNameOf(kMessages));
    messages->setReadOnly(true);
    messages->setLineWrapMode(QPlainTextEdit::NoWrap);
    messages->setMinimumSize(480, 220);
    label->setBuddy(messages);
    layout->addWidget(label);
    layout->addWidget(messages, 1);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* save = buttons->addButton(QStringLiteral("&Save Database"), QDialogButtonBox::AcceptRole);
    save->setObjectName(ObjectNameOf(IDOK));
    save->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(ObjectNameOf(IDCANCEL));
    connect(save, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    layout->addWidget(buttons);
}

bool CReplaceLogicDlg::DoDataExchange(bool saveAndValidate)
{
    auto* messages = Item<QPlainTextEdit>(kMessages);
    // If the edit cannot be found, nothing is exchanged and the exchange still reports success.
    if (!messages)
        return true;
    if (saveAndValidate) {
        // On saving, the edit's text replaces the report; its lines then end in a bare line feed,
        // not CR LF.
        m_strReport = messages->toPlainText();
    } else {
        // The report's lines end in CR LF; the edit shows them as lines.
        QString shown = m_strReport;
        messages->setPlainText(shown.replace(QLatin1String("\r\n"), QLatin1String("\n")));
    }
    return true;
}
