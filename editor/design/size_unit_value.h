#pragma once

// A CSS length as the size-unit control edits it: a number with a unit from
// a list, or in keyword mode a keyword such as "auto". This is the control's
// state and rules without a window; the widget shows it.

#include <QString>
#include <QStringList>

#include <cstdint>

// The control's style bits.
enum SizeUnitFlag : uint16_t {
    SizeUnitPercent = 1,    // units "px" and "%"
    SizeUnitPixelsOnly = 2, // the unit "px" only; the value is the bare number
};

// "px" with SizeUnitPixelsOnly; else "px;%" with SizeUnitPercent; else all
// CSS length units.
QStringList SizeUnitList(uint16_t flags);

// A length text split into its number and unit. The number is an optional
// sign, digits, optionally "." and digits, and an exponent ("e" or "E"
// directly followed by digits) when something came before it; the unit is the
// rest without surrounding white space. A lone sign counts as a number.
struct SizeUnitParts
{
    QString number;
    QString unit;
    bool hasNumber = false;
};
SizeUnitParts SplitSizeUnitText(const QString& text);

class SizeUnitValue
{
public:
    static constexpr int kDefaultLower = -1000;
    static constexpr int kDefaultUpper = 1000;

    // The keyword list is ";"-separated; a non-empty one turns keyword mode on.
    explicit SizeUnitValue(uint16_t flags = 0, const QString& keywords = QString());

    // Shows the length (empty: no value).
    void SetText(const QString& text);
    // The value with its unit appended, when the unit list takes part; with
    // SizeUnitPixelsOnly the bare number.
    QString GetText() const;

    // What the user does: types into the value field, picks a keyword from
    // the keyword list, moves the spin (the value is kept in range), picks a
    // unit.
    void TypeValue(const QString& text);
    void ChooseKeyword(int index);
    void Spin(int value);
    void ChooseUnit(int index);

    void SetRange(int lower, int upper);
    int Lower() const { return m_lower; }
    int Upper() const { return m_upper; }

    // Disabling keeps whether the unit list was enabled; enabling restores it.
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool IsEnabled() const { return m_enabled; }

    uint16_t Flags() const { return m_flags; }
    bool KeywordMode() const { return !m_keywords.isEmpty(); }
    const QStringList& Keywords() const { return m_keywords; }
    const QStringList& Units() const { return m_units; }
    QString ValueText() const { return m_value; }
    // The selected keyword's index, -1 when the value is no keyword of the list.
    int KeywordIndex() const;
    // -1 when no unit is selected.
    int UnitIndex() const { return m_unitIndex; }
    QString UnitText() const;
    // Whether the unit list can be used (false while the control is disabled).
    bool UnitEnabled() const { return m_enabled && m_unitEnabled; }

private:
    uint16_t m_flags = 0;
    QStringList m_keywords;
    QStringList m_units;
    QString m_value;
    int m_unitIndex = 0;
    bool m_unitEnabled = true;
    bool m_enabled = true;
    int m_lower = kDefaultLower;
    int m_upper = kDefaultUpper;
};
