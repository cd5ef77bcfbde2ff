/*
 * Axis arithmetic that needs no axis object. RoundAxisRange snaps a range to a step of 2, 5 or 10
 * times a power of ten, and FormatAxisUnit builds a title's unit text from an exponent, using
 * GetUnitPrefix for the letter.
 */
#include "gridwright/model/axis_scale.h"

#include <cmath>

using namespace Qt::StringLiterals;

void RoundAxisRange(double& minimum, double& maximum, double& division, int count)
{
    double a = minimum;
    double b = maximum;
    // A positive minimum within a quarter of the span from zero is pulled down to zero.
    if (a > 0 && a - 0.25 * (b - a) < 0)
        a = 0;
    if (a == b)
        b = b + 1;
    const double r = (b - a) / count;
    const double m = std::pow(10.0, std::floor(std::log10(r)));
    double k = std::trunc(r / m);
    if (k == 0)
        k = 1;
    if (k == 1)
        k = 2;
    else if (k >= 2 && k <= 5)
        k = 5;
    else if (k >= 6 && k <= 9)
        k = 10;
    // Example: 3 to 97 over 10 divisions. a becomes 0, r is 9.7, m is 1 and k of 9 becomes 10, so
    // d is 10; s stays 0 and j climbs to 10, giving 0 to 100 by 10.
    const double d = k * m;
    // Every walk below is bounded: a range that is not finite, or one too wide
    // for its step, keeps the bounds it has.
    constexpr int kMaxSteps = 10000;
    double s = 0;
    if (!std::isfinite(d) || d <= 0 || !std::isfinite(a) || !std::isfinite(b)) {
        minimum = a;
        maximum = b;
        division = d;
        return;
    }
    if (a <= 0 && b > 0) {
        for (int i = 0; s > a && i < kMaxSteps; ++i)
            s = s - d;
    } else {
        // Example: 120 to 180 gives d 10, and s starts at floor(120 / 10) * 10 = 120; j then
        // reaches 6, so the range stays 120 to 180.
        const double big = 10 * m;
        s = std::floor(a / big) * big;
        for (int i = 0; s + d <= a && i < kMaxSteps; ++i)
            s = s + d;
    }
    int j = 1;
    if (b > s + d) {
        while (b > s + j * d && j < kMaxSteps)
            ++j;
    }
    minimum = s;
    maximum = s + j * d;
    division = d;
}

int CountDecimals(double value)
{
    if (!(value >= 0) || !std::isfinite(value))
        return 0;
    double intPart = 0;
    double f = std::modf(value, &intPart);
    int i = 0;
    // Example: 0.25 takes two passes (0.5, then 0) and returns 2.
    while (f > 0.000001 && i < 5) {
        f = std::modf(f * 10, &intPart);
        ++i;
    }
    return i;
}

int FactorExponent(double factor)
{
    if (!std::isfinite(factor) || factor <= 0)
        return 0;
    return int(std::llround(std::log10(factor)));
}

QString GetUnitPrefix(int exponent)
{
    switch (exponent) {
    case 3: return u"k"_s;
    case 6: return u"M"_s;
    case 9: return u"G"_s;
    case 12: return u"T"_s;
    case -3: return u"m"_s;
    case -6: return u"\u00B5"_s;
    case -9: return u"n"_s;
    case -12: return u"p"_s;
    default: return {};
    }
}

QString FormatAxisUnit(const QString& title, int exponent)
{
    const qsizetype hash = title.indexOf(u'#');
    if (hash < 0)
        return exponent != 0 ? title + u" [*1E%1]"_s.arg(exponent) : title;
    const QString before = title.left(hash);
    if (hash + 1 < title.size() && title[hash + 1] == u'#')
        return before + title.mid(hash + 2);
    const QString rest = title.mid(hash + 1);
    const QString prefix = GetUnitPrefix(exponent);
    // Example: with exponent 3, "U [#V]" gives "U [kV]"; with exponent 2 it gives "U [1E2 V]".
    if (!prefix.isEmpty() || exponent == 0)
        return before + prefix + rest;
    // No prefix: the exponent stands before the rest, which appears once.
    return before + u"1E%1 %2"_s.arg(exponent).arg(rest);
}
