#pragma once

// Writing author text into "@"-tagged formatter source. Author text is
// formatter markup by design (tags such as "<b word>" pass), so only what
// would break the structure of the source is escaped.

#include <QString>
#include <QStringList>

namespace QaSource {

enum class Place {
    LineStart, // the text begins a source line of its own
    AfterTag,  // the text follows "@tag " on the tag's line
};

// Every "|" becomes "\|"; every line of the text that begins a source line
// gets the "|" prefix that keeps decoration characters and "'" as text; an
// "@" that would begin such a line's text becomes "\@"; a text right after
// a tag name that begins with ":" moves onto a continuation line (it would
// read as a tag condition); a text ending in "\" gets a trailing blank, so
// it cannot escape a following "|". Line ends become CR LF.
QString Text(const QString& text, Place place);

// One entry of a drop-down gap ("<qaGapSel a::b>" list): ":" as "\:" (so
// "::" inside an entry is no separator), a ">" that closes no "<" of the
// entry as "\>", a "<" that is never closed as "&lt;" (the list could not
// end otherwise), and a trailing "\" doubled so that it escapes nothing.
QString GapListEntry(const QString& entry);

} // namespace QaSource
