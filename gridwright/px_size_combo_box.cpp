/*
 * Keeps a list of point sizes in which each line stores its size negated as item data, so a font
 * record's height can be found and read back directly. Sizes typed outside the list are parsed and
 * range-checked only when they are read.
 */
#include "gridwright/px_size_combo_box.h"

#include "framework/core/data_exchange_checks.h"

#include <QLineEdit>

#include <cmath>

namespace {

// Larger sizes draw nothing a page or screen can show, and the negated
// number must fit the font record.
constexpr double kLargestTypedSize = 32767;

} // namespace

CPXSizeComboBox::CPXSizeComboBox(QWidget* parent)
    : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
}

void CPXSizeComboBox::FillSizes()
{
    const QString text = currentText();
    // Signals stay blocked while the list is rebuilt, and the text saved before clear() is written
    // back, so refilling neither reports a change nor loses a typed size.
    const QSignalBlocker blocker(this);
    clear();
    for (int points : kSizes)
        addItem(QString::number(points), -points);
    setEditText(text);
}

void CPXSizeComboBox::SetSize(int points)
{
    const int line = findData(-points);
    if (line >= 0)
        setCurrentIndex(line);
    else
        setEditText(QString::number(points));
}

int CPXSizeComboBox::NegatedSize() const
{
    const QString text = currentText().trimmed();
    const int line = findText(text);
    if (line >= 0)
        return itemData(line).toInt();
    // Text must name a line exactly; otherwise it is read as a number and rounded, so "12.6" gives
    // -13. A value like "0.4" rounds to 0, fails the range and falls to the first line's -8.
    double typed = 0;
    if (!text.isEmpty() && DataExchangeChecks::ParseDoubleText(text, typed).ok()) {
        const double points = std::round(typed);
        if (points >= 1 && points <= kLargestTypedSize)
            return -int(points);
    }
    return count() > 0 ? itemData(0).toInt() : 0;
}
