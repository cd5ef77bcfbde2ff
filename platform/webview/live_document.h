#pragma once

// A page shown in a web view as an HtmlDocument: a snapshot of the live page
// (its markup with the live state of every form control, each element
// numbered) parsed by the off-screen back end, with every change made through
// the handles written into a journal by element number. Applying the journal
// in the page makes the same changes there (web_host_page.h, html_view.h).
//
// The numbers never show: attribute readers and serialisation do not see
// them. The page's source text is the text the host served for it, so data
// islands are read from what the author wrote, never from the live DOM.

#include "platform/html/html_dom.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>

// Where a selection lies: its type ("None", "Text", "Control") and its ends
// as element numbers with character offsets into that element's text; for a
// control selection, the control.
struct LiveSelection
{
    QString type = QStringLiteral("None");
    int startElement = 0;
    int startOffset = 0;
    int endElement = 0;
    int endOffset = 0;
    HtmlElement control;
};

namespace LiveDocument {

// Snapshots above this size are refused.
inline constexpr qsizetype kMaxSnapshotChars = 64 * 1024 * 1024;

// A document over a snapshot object ({html, url, charset, count, sel}) as the
// page script makes it. servedText: the page's source as served (null when
// unknown: the markup stands in); localPath: the page file for pages of a
// folder root. A null document, with the reason, for a malformed snapshot.
HtmlDocument fromSnapshot(const QJsonObject& snapshot, const QString& servedText, const QString& localPath,
                          QString* error = nullptr);

// Whether the document is a snapshot document.
bool isLive(const HtmlDocument& document);

// The changes made since the snapshot (or since the last takeJournal), as the
// page script applies them; the journal starts anew. Nothing when a change
// cannot reach the live page (one above its html element): then none of
// them may be applied.
std::optional<QJsonArray> takeJournal(const HtmlDocument& document);

// Undoes in the document the changes of the journal last taken (one the page
// refused) and of any made since, so it says again what the page holds.
// Nodes taken out come back; handles into the document stay valid. False
// for a document that is no snapshot document.
bool rollback(const HtmlDocument& document);

// The selection recorded with the snapshot.
std::optional<LiveSelection> selection(const HtmlDocument& document);

// The element a number of the snapshot names (also elements made since).
HtmlElement elementByNumber(const HtmlDocument& document, int number);

} // namespace LiveDocument
