/*
 * Implements the data exchange and validation helpers. The exchange functions write the text on
 * load and parse it on save, leaving the variable alone when parsing fails. The validators act
 * only on save. A failure shows a message box, puts the focus back on the control and returns
 * false, so the caller can stop the exchange. The double and file-name checks take a verdict from
 * DataExchangeChecks, which carries the message id and an optional insertion; the integer checks
 * parse with QString.
 */
#include "framework/widgets/data_exchange.h"

#include "framework/core/data_exchange_checks.h"
#include "framework/core/system_utilities.h"

#include "platform/classlib/dialog.h"
#include "platform/classlib/message_box.h"

#include <QLineEdit>

namespace {

// Message resource ids for the integer failures.
constexpr uint32_t kEnterInteger = 61712;
constexpr uint32_t kEnterIntegerBetween = 61714;
constexpr uint32_t kEnterPositiveInteger = 61719;

// Passes the verdict's insertion, when it has one, as the only insertion string. It always returns
// false, so callers can write "verdict.ok() || fail(...)".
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
    // A missing control counts as success, so a dialog without this field still exchanges the
    // others.
    if (!edit)
        return true;
    if (!saveAndValidate) {
        edit->setText(FormatDoubleG(value));
        return true;
    }
    // Only the first 80 characters of the text are parsed.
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

namespace {

// The edit's trimmed text read by the parser on save (its message when that
// fails), the value written in decimal on load; a null edit exchanges nothing.
template<class Number, class Parse>
bool exchangeNumber(QLineEdit* edit, bool saveAndValidate, Number& value, Parse parse, uint32_t messageId)
{
    if (!edit)
        return true;
    if (!saveAndValidate) {
        edit->setText(QString::number(value));
        return true;
    }
    bool ok = false;
    // read reaches value only when ok is true: " 42 " gives 42, while "4x" shows the message and
    // keeps the old value.
    const Number read = parse(edit->text().trimmed(), &ok);
    if (!ok) {
        AfxMessageBox(messageId, MB_OK);
        edit->setFocus();
        return false;
    }
    value = read;
    return true;
}

} // namespace

bool DDX_TextInt(QLineEdit* edit, bool saveAndValidate, int& value)
{
    // The same template serves the unsigned exchange below; only the parser and the message id
    // differ.
    return exchangeNumber(edit, saveAndValidate, value, [](const QString& text, bool* ok) { return text.toInt(ok); },
                          kEnterInteger);
}

bool DDX_TextInt(CDialog& dialog, bool saveAndValidate, uint32_t controlId, int& value)
{
    return DDX_TextInt(dialog.Item<QLineEdit>(controlId), saveAndValidate, value);
}

bool DDX_TextUInt(CDialog& dialog, bool saveAndValidate, uint32_t controlId, uint32_t& value)
{
    return exchangeNumber(dialog.Item<QLineEdit>(controlId), saveAndValidate, value,
                          [](const QString& text, bool* ok) { return text.toUInt(ok); }, kEnterPositiveInteger);
}

bool DDV_MinMaxInt(bool saveAndValidate, int value, int minimum, int maximum, QWidget* control)
{
    // Both bounds are included: with 1 to 10, 10 passes and 11 fails.
    if (!saveAndValidate || (value >= minimum && value <= maximum))
        return true;
    // The two bounds are the insertion strings, in the order minimum, maximum.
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
