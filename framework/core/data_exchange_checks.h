#pragma once

#include <QString>

#include <cstdint>

// The checks behind the dialog data exchange for numbers and file names,
// without a window: each gives the string id of the message to show (0 when
// the value is fine) and the text for its "%1".
namespace DataExchangeChecks {

inline constexpr unsigned MinimumExclusive = 8;
inline constexpr unsigned MaximumExclusive = 4;

struct Verdict
{
    unsigned messageId = 0; // 0: the value is accepted
    QString insertion;      // the bound for "%1"
    bool ok() const { return messageId == 0; }
};

// 1016 below an inclusive minimum, 1015 not above an exclusive one, 1014
// above an inclusive maximum, 1013 not below an exclusive one.
Verdict CheckDoubleRange(double value, double minimum, double maximum, unsigned flags);

// Reads a number typed by the person (ParseDouble): 1012 when characters
// other than blanks are left after it (so also when the text holds no
// number) or on overflow. A text of only blanks reads as 0.
Verdict ParseDoubleText(const QString& text, double& value);

// Trims the name in place; 1040 when it is empty, 61696 when it holds
// * ? [ ] | < > + = ; , or a double quote, 1041 with mustExist when it names
// nothing that exists.
Verdict CheckFileName(QString& name, bool mustExist);

} // namespace DataExchangeChecks
