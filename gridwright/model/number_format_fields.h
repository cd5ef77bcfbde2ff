#pragma once

// A number format of the table as the number format dialog edits it: custom
// (field width, decimals, fixed point or exponential) or automatic.

#include <QString>

class CNumberFormatFields
{
public:
    bool automatic = false;
    int width = 6;
    int decimals = 2;
    bool exponential = false;

    // From a format text: "%", one optional space, the width (6 when
    // missing), "." and the decimals (2 when missing), one "l", then the
    // letter: E or e exponential, G or g automatic, else fixed point. A text
    // that does not start with "%" gives the custom defaults.
    static CNumberFormatFields Parse(const QString& text);
    // "% W.Dlf", "% W.DlE" or "% lg".
    QString Text() const;
};
