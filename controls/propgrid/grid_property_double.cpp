/*
 * A floating-point row that holds its value as a double variant, shows it through FormatDoubleG
 * and checks typed text against a minimum and a maximum. CheckText is the single check: TextToVar
 * and OnUpdateValue both go through it. Only OnUpdateValue reports an error to the grid, and it
 * reports a change only when the text differed from the shown form. LoadFromXml lets the base row
 * load first, then reads the bounds.
 */
#include "controls/propgrid/grid_property_double.h"

#include "controls/propgrid/property_grid_ctrl.h"
#include "framework/core/data_exchange_checks.h"
#include "framework/core/interface_locale.h"
#include "framework/core/system_utilities.h"
#include "framework/xml/xml_helpers.h"
#include "platform/classlib/message_box.h"

#include <QLineEdit>
#include <QLocale>

#include <limits>

// With no range set, the bounds span every finite double, so any parsed number passes the range
// check.
CGridPropertyDouble::CGridPropertyDouble()
    : m_dMin(std::numeric_limits<double>::lowest()), m_dMax(std::numeric_limits<double>::max())
{
    m_varValue = CPropVariant::R8(0);
    m_varValueOrig = m_varValue;
    // The valid characters follow the interface locale's decimal point, so a comma locale accepts
    // "1,5". The exponent letters allow forms such as 1e-3.
    m_strValidChars = QStringLiteral("-0123456789Ee") + CInterfaceLocale::Numbers().decimalPoint();
}

CGridPropertyDouble::CGridPropertyDouble(const QString& name, double value, const QString& description, uint32_t data)
    : CGridPropertyDouble()
{
    m_strName = name;
    m_strDescr = description;
    m_dwData = data;
    m_varValue = CPropVariant::R8(value);
    m_varValueOrig = m_varValue;
}

QString CGridPropertyDouble::FormatProperty()
{
    return FormatDoubleG(m_varValue.AsDouble());
}

unsigned CGridPropertyDouble::CheckText(const QString& text, double& value, QString& message) const
{
    // Blank or whitespace-only text is rejected with its own message id before parsing, so it
    // never reaches ParseDoubleText.
    if (text.trimmed().isEmpty()) {
        message = LoadResourceString(61713, QStringLiteral("Please enter a number."));
        return 61713;
    }
    const DataExchangeChecks::Verdict parsed = DataExchangeChecks::ParseDoubleText(text, value);
    DataExchangeChecks::Verdict verdict = parsed;
    // The range is checked only after parsing succeeds, so a parse failure keeps its own message.
    if (verdict.ok())
        verdict = DataExchangeChecks::CheckDoubleRange(value, m_dMin, m_dMax, 0);
    if (verdict.ok())
        return 0;
    message = LoadResourceString(verdict.messageId);
    // The message's %1 takes the maximum for id 1014, the minimum for id 1016 and the verdict's
    // insertion text otherwise. Each bound is formatted the same way the value is shown.
    if (verdict.messageId == 1014)
        message.replace(QStringLiteral("%1"), FormatDoubleG(m_dMax));
    else if (verdict.messageId == 1016)
        message.replace(QStringLiteral("%1"), FormatDoubleG(m_dMin));
    else
        message.replace(QStringLiteral("%1"), verdict.insertion);
    return verdict.messageId;
}

bool CGridPropertyDouble::TextToVar(const QString& text)
{
    double value = 0;
    QString message;
    if (CheckText(text, value, message) != 0)
        return false;
    m_varValue = CPropVariant::R8(value);
    return true;
}

bool CGridPropertyDouble::OnUpdateValue()
{
    auto* edit = qobject_cast<QLineEdit*>(m_pWndInPlace.data());
    if (!edit)
        return true;
    const QString text = edit->text();
    // The text is compared with the shown form before parsing, so retyping the same number ("2"
    // over "2") stores it but reports no change.
    const bool changed = text != FormatProperty();
    double value = 0;
    QString message;
    // On a rejected text the stored value stays as it was and false is returned.
    if (CheckText(text, value, message) != 0) {
        if (m_pWndList)
            m_pWndList->ShowValueError(this, message);
        return false;
    }
    m_varValue = CPropVariant::R8(value);
    SetModifiedFlag();
    if (changed && m_pWndList)
        m_pWndList->OnPropertyChanged(this);
    return true;
}

void CGridPropertyDouble::LoadFromXml(const XmlNode& item)
{
    CGridProperty::LoadFromXml(item);
    // The range is written in the C locale; a text that is not wholly a
    // number leaves the bound as it was.
    auto read = [&](const QString& name, double& bound) {
        bool ok = false;
        const QString text = XmlGetAttribute(item, name);
        // Example: " 5" parses with ok set but fails the untrimmed comparison, so a padded bound
        // is ignored. An empty attribute never sets ok.
        const double v = text.trimmed().isEmpty() ? 0 : QLocale::c().toDouble(text.trimmed(), &ok);
        if (ok && text.trimmed() == text)
            bound = v;
    };
    read(QStringLiteral("min"), m_dMin);
    read(QStringLiteral("max"), m_dMax);
}
