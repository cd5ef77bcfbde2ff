#pragma once

// The arithmetic of the chart's axes that needs no axis: nice ranges,
// decimal places and the unit text of an axis title.

#include <QString>

// Widens the range to nice numbers and gives its division; count is the
// number of divisions aimed at (the chart passes 10).
void RoundAxisRange(double& minimum, double& maximum, double& division, int count);
// Decimal places of a value, 0 to 5; 0 for a negative value.
int CountDecimals(double value);
// The exponent of a power-of-ten factor: llround(log10(factor)); 0 for a
// factor that is not positive and finite.
int FactorExponent(double factor);
// "k", "M", "G", "T", "m", "µ", "n", "p" for 3, 6, 9, 12, -3 ... -12; empty
// for 0 and every other exponent.
QString GetUnitPrefix(int exponent);
// The title with its unit: the first "#" becomes the prefix of the exponent
// ("##" is dropped); a title without "#" gets " [*1E<x>]" for x not 0.
QString FormatAxisUnit(const QString& title, int exponent);
