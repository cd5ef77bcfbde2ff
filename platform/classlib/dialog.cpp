/*
 * Implements the dialog base. Controls are found by "id<n>" object names, captions and static
 * texts come from the dialog resource on first initialisation, and data moves between members and
 * controls through DoDataExchange. DoModal hands the dialog to the current presenter; RunModalLoop
 * initialises it, runs exec and returns the result that EndDialog stored.
 */
#include "platform/classlib/dialog.h"
#include "platform/classlib/dialog_texts.h"

#include "platform/classlib/help_context.h"
#include "platform/classlib/message_box.h"
#include "platform/resources/resource_lookup.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

CDialog::CDialog(uint32_t dialogId, QWidget* parent)
    : QDialog(parent)
    , m_dialogId(dialogId)
{
    // F1 asks for help on the dialog.
    auto* help = new QAction(this);
    help->setShortcut(QKeySequence(Qt::Key_F1));
    // The shortcut fires while the focus is anywhere inside the dialog; the help context is
    // HID_BASE_RESOURCE plus the dialog id.
    help->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(help, &QAction::triggered, this,
            [this] { AfxHtmlHelp(this, HID_BASE_RESOURCE + m_dialogId, HELP_COMMAND_CONTEXT); });
    addAction(help);
}

QString CDialog::ObjectNameOf(uint32_t controlId)
{
    return QStringLiteral("id%1").arg(controlId);
}

uint32_t CDialog::ControlIdOf(const QObject* control)
{
    const QString name = control ? control->objectName() : QString();
    // A null control, a name without the prefix, or a non-number after it gives 0; "id1001" gives
    // 1001.
    if (!name.startsWith(u"id"))
        return 0;
    bool ok = false;
    const uint32_t id = QStringView(name).mid(2).toUInt(&ok);
    return ok ? id : 0;
}

QWidget* CDialog::GetDlgItem(uint32_t controlId) const
{
    return findChild<QWidget*>(ObjectNameOf(controlId));
}

int CDialog::DoModal()
{
    return MessageBoxPresenter::current().RunDialog(*this);
}

bool CDialog::UpdateData(bool saveAndValidate)
{
    return DoDataExchange(saveAndValidate);
}

bool CDialog::DoDataExchange(bool)
{
    return true;
}

void CDialog::ApplyResourceTexts()
{
    ApplyDialogResourceTexts(*this, m_dialogId);
}

void ApplyDialogResourceTexts(QWidget& form, uint32_t dialogId)
{
    const auto resource = Resources::ResourceLookup::current().dialog(dialogId);
    if (!resource)
        return;
    if (!resource->caption.isEmpty())
        form.setWindowTitle(resource->caption);
    // Static texts share the id -1 (0xFFFF): the resource's n-th one goes
    // to the form's n-th widget of that name, in the form's order.
    const QList<QWidget*> statics = form.findChildren<QWidget*>(CDialog::ObjectNameOf(0xFFFF));
    qsizetype nextStatic = 0;
    for (const Resources::DialogControl& control : resource->controls) {
        QWidget* widget = nullptr;
        if (control.id == 0xFFFF)
            widget = nextStatic < statics.size() ? statics[nextStatic++] : nullptr;
        else
            widget = form.findChild<QWidget*>(CDialog::ObjectNameOf(control.id));
        // Only buttons, labels, group boxes and line edits take the text; other widget types and
        // identifiers with no widget are skipped.
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            button->setText(control.text);
        else if (auto* label = qobject_cast<QLabel*>(widget))
            label->setText(control.text);
        else if (auto* group = qobject_cast<QGroupBox*>(widget))
            group->setTitle(control.text);
        else if (auto* edit = qobject_cast<QLineEdit*>(widget))
            edit->setText(control.text);
    }
}

bool CDialog::OnInitDialog()
{
    // Resource texts are applied once, so later calls do not overwrite texts the code has since
    // changed; data is pushed to the controls on every call.
    if (!m_initialised) {
        ApplyResourceTexts();
        m_initialised = true;
    }
    UpdateData(false);
    return true;
}

void CDialog::OnOK()
{
    // A failed validation keeps the dialog open.
    if (!UpdateData(true))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::EndDialog(int result)
{
    m_result = result;
    done(result);
}

int CDialog::RunModalLoop()
{
    OnInitDialog();
    // Preset so that a close not going through EndDialog reports IDCANCEL; the stored result, not
    // the value exec returns, is what this function returns.
    m_result = IDCANCEL;
    exec();
    return m_result;
}
