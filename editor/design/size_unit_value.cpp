/*
 * Holds the state of a length field made of a value, a unit list and optional keywords. SetText
 * splits incoming CSS text into a number and a unit. The Type, Choose and Spin methods change the
 * value, the unit or the keyword as the person does. GetText joins the parts back together. In
 * keyword mode, whether the unit takes part follows whether the value is a number.
 */
#include "editor/design/size_unit_value.h"

#include <algorithm>

QStringList SizeUnitList(uint16_t flags)
{
    if (flags & SizeUnitPixelsOnly)
        return {QStringLiteral("px")};
    if (flags & SizeUnitPercent)
        return {QStringLiteral("px"), QStringLiteral("%")};
    return QStringLiteral("px;pt;in;cm;mm;pc;em;rem;ex;%").split(QLatin1Char(';'));
}

// Reads an optional sign, digits, a fraction and an exponent after leading spaces. The rest,
// trimmed, is the unit: " -1.5px" gives "-1.5" and "px", and "auto" gives no number and the unit
// "auto".
SizeUnitParts SplitSizeUnitText(const QString& text)
{
    qsizetype pos = 0;
    const qsizetype size = text.size();
    while (pos < size && text[pos].isSpace())
        ++pos;
    const qsizetype start = pos;
    const auto digitAt = [&](qsizetype at) { return at < size && text[at] >= u'0' && text[at] <= u'9'; };
    const auto skipDigits = [&] {
        while (digitAt(pos))
            ++pos;
    };
    if (pos < size && (text[pos] == u'+' || text[pos] == u'-'))
        ++pos;
    skipDigits();
    if (pos < size && text[pos] == u'.') {
        ++pos;
        skipDigits();
    }
    // An e counts as an exponent only after something was read and before a digit: "2em" keeps "2"
    // with the unit "em", while "2e3px" gives "2e3" and "px".
    if (pos > start && pos < size && (text[pos] == u'e' || text[pos] == u'E') && digitAt(pos + 1)) {
        ++pos;
        skipDigits();
    }
    SizeUnitParts parts;
    parts.number = text.mid(start, pos - start);
    parts.hasNumber = !parts.number.isEmpty();
    parts.unit = text.mid(pos).trimmed();
    return parts;
}

SizeUnitValue::SizeUnitValue(uint16_t flags, const QString& keywords)
    : m_flags(flags)
    , m_units(SizeUnitList(flags))
{
    if (!keywords.isEmpty())
        m_keywords = keywords.split(QLatin1Char(';'));
    m_unitEnabled = !KeywordMode();
}

void SizeUnitValue::SetText(const QString& text)
{
    if (text.isEmpty()) {
        m_value.clear();
        if (KeywordMode())
            m_unitEnabled = false;
        return;
    }
    const SizeUnitParts parts = SplitSizeUnitText(text);
    if (parts.hasNumber) {
        m_value = parts.number;
        QString unit = parts.unit;
        // Pixels-only fields force px. Fields that take percent read a bare number as px. Other
        // fields keep the typed unit, even when it is empty.
        if (!(m_flags & SizeUnitPercent)) {
            if (m_flags & SizeUnitPixelsOnly)
                unit = QStringLiteral("px");
        } else if (unit.isEmpty()) {
            unit = QStringLiteral("px");
        }
        // Matching is by prefix and ignores case, so an empty unit picks the first entry, px, and
        // "P" also picks px before pt.
        const auto found = std::find_if(m_units.cbegin(), m_units.cend(), [&](const QString& entry) {
            return entry.startsWith(unit, Qt::CaseInsensitive);
        });
        // -1 stands for no listed unit, and GetText then adds nothing.
        m_unitIndex = found == m_units.cend() ? -1 : static_cast<int>(found - m_units.cbegin());
    } else if (KeywordMode()) {
        // Without a number, outside keyword mode, the value stays as it was.
        m_value = parts.unit;
    }
    if (KeywordMode())
        m_unitEnabled = parts.hasNumber;
}

QString SizeUnitValue::GetText() const
{
    // Whether the unit takes part is the unit list's own state: a disabled
    // control still gives its whole length.
    if (!(m_flags & SizeUnitPixelsOnly) && !m_value.isEmpty() && m_unitEnabled)
        return m_value + UnitText();
    return m_value;
}

void SizeUnitValue::TypeValue(const QString& text)
{
    m_value = text;
    if (KeywordMode())
        m_unitEnabled = !text.isEmpty();
}

void SizeUnitValue::ChooseKeyword(int index)
{
    if (index < 0 || index >= m_keywords.size())
        return;
    m_value = m_keywords[index];
    // Only the last keyword stands for "a length" that takes a unit.
    m_unitEnabled = index == m_keywords.size() - 1;
}

void SizeUnitValue::Spin(int value)
{
    // The bounds may come in either order: SetRange(10, 0) followed by Spin(15) gives "10".
    m_value = QString::number(std::clamp(value, std::min(m_lower, m_upper), std::max(m_lower, m_upper)));
    m_unitEnabled = true;
}

void SizeUnitValue::ChooseUnit(int index)
{
    // -1 is accepted as no unit; any other index outside the list is ignored.
    if (index >= -1 && index < m_units.size())
        m_unitIndex = index;
}

void SizeUnitValue::SetRange(int lower, int upper)
{
    m_lower = lower;
    m_upper = upper;
}

int SizeUnitValue::KeywordIndex() const
{
    // -1 when the value is none of the keywords, for example a typed number.
    return static_cast<int>(m_keywords.indexOf(m_value));
}

QString SizeUnitValue::UnitText() const
{
    return m_unitIndex >= 0 ? m_units[m_unitIndex] : QString();
}
