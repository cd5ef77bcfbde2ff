#pragma once

// Characters that XML 1.0 does not allow in a document. Text that the suite
// puts into a document goes through here, so that everything it writes
// loads again.

#include <QString>
#include <QStringView>

namespace LibXml {

// The text with only characters XML 1.0 allows: vertical tab and form feed
// (a manual line break pasted from a word processor, a page break) become a
// line feed; the other C0 control characters except tab, line feed and
// carriage return, and U+FFFE and U+FFFF, are dropped; a lone surrogate
// becomes U+FFFD.
QString ToXmlChars(QStringView text);

// The text with every lone surrogate replaced by U+FFFD.
QString ReplaceLoneSurrogates(QStringView text);

} // namespace LibXml
