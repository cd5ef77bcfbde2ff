#include "framework/widgets/data_exchange.h"

#include "framework/core/data_exchange_checks.h"
#include "framework/core/system_utilities.h"

#include "platform/classlib/dialog.h"
#include "platform/classlib/message_box.h"

#include <QLineEdit>

namespace {

constexpr uint32_t kEnterInteger = 61712;
constexpr uint32_t kEnterIntegerBetween = 61714;

bool fail(const DataExchangeChecks::Verdict& verdict, uint32_t flags, QWidget* control)
{
    QStringList insertions;
    if (!verdict.insertion.isEmpty())
        insertions << verdict.insertion;
    AfxMessageBox(verdict.messageId, flags, insertions);
    if (control)
        control->setFocus();
    return false;
}

} // namespace

bool DDX_TextDouble(CDialog& dialog, bool saveAndValidate, uint32_t controlId, double& value)
{
    auto* edit = dialog.Item<QLineEdit>(controlId);
    if (!edit)
        return true;
    if (!saveAndValidate) {
        edit->setText(FormatDoubleG(value));
        return true;
    }
    const auto verdict = DataExchangeChecks::ParseDoubleText(edit->text().left(80), value);
    return verdict.ok() || fail(verdict, MB_OK, edit);
}

bool DDV_DoubleRange(bool saveAndValidate, double value, double minimum, double maximum, unsigned flags,
                     QWidget* control)
{
    if (!saveAndValidate)
        return true;
    const auto verdict = DataExchangeChecks::CheckDoubleRange(value, minimum, maximum, flags);
    return verdict.ok() || fail(verdict, MB_ICONWARNING, control);
}

bool DDX_TextInt(CDialog& dialog, bool saveAndValidate, uint32_t controlId, int& value)
{
    auto* edit = dialog.Item<QLineEdit>(controlId);
    if (!edit)
        return true;
    if (!saveAndValidate) {
        edit->setText(QString::number(value));
        return true;
    }
    bool ok = false;
    const int read = edit->text().trimmed().toInt(&ok);
    if (!ok) {
        AfxMessageBox(kEnterInteger, MB_OK);
        edit->setFocus();
        return false;
    }
    value = read;
    return true;
}

bool DDV_MinMaxInt(bool saveAndValidate, int value, int minimum, int maximum, QWidget* control)
{
    if (!saveAndValidate || (value >= minimum && value <= maximum))
        return true;
    AfxMessageBox(kEnterIntegerBetween, MB_ICONWARNING, {QString::number(minimum), QString::number(maximum)});
    if (control)
        control->setFocus();
    return false;
}

bool DDV_FileName(bool saveAndValidate, QString& name, bool mustExist, QWidget* control)
{
    if (!saveAndValidate)
        return true;
    const auto verdict = DataExchangeChecks::CheckFileName(name, mustExist);
    return verdict.ok() || fail(verdict, MB_OK, control);
}
