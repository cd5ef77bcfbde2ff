#pragma once

// The design page's tag glyphs: which kinds of tags show a small mark at
// their begin and end while the page is designed. Bit i of the flags stands
// for glyph entry i: 0 comments, 1 scripts, 2 line breaks, 3 paragraphs,
// 4 tables, 5 style blocks, 6 and 7 third-level headings, 8 fourth-level
// headings, 9 spans, 10 divisions, 11 unknown tags, 12 forms, 13 bold,
// 14 strong, 15 unordered lists. The marks are generated content of a style
// sheet: no text of theirs enters the page, its markup or its selection.

#include <QString>

#include <cstdint>

struct DesignDetails
{
    uint32_t glyphFlags = 0;
    bool respectVisibility = false;
    bool showZeroBorders = true;
};

// The flags the Details dialog's four glyph boxes give: comments, scripts
// and line breaks are bits 0 to 2; "All other" sets every bit from 3 on.
uint32_t GlyphFlagsFromChecks(bool comments, bool scripts, bool lineBreaks, bool allOther);

// The attribute of the placeholders the design view puts before comments,
// line breaks and embedded objects (the web host's marker of its own
// elements, which snapshots and saved pages leave out); its value names the
// kind: "comment", "br", "object".
inline const QString kGlyphPlaceholderAttribute = QStringLiteral("data-tessaly-host");

// The style sheet that shows the glyphs of the flags; empty without any.
// Comments and line breaks show theirs on their placeholders.
QString GlyphStyleSheet(uint32_t flags);
