#pragma once

// Colouring of HTML source one line at a time. A few bits of state carry
// from one line to the next (an open comment, quoted value, tag or script
// element), so a line is coloured from the state the line before it ended
// with; the text editor keeps that state per line.

#include <QStringView>

#include <cstdint>
#include <vector>

namespace HtmlLineState {
inline constexpr uint32_t Comment = 0x04;
inline constexpr uint32_t DoubleQuoted = 0x08;
inline constexpr uint32_t SingleQuoted = 0x10;
inline constexpr uint32_t Tag = 0x40;
inline constexpr uint32_t Script = 0x80; // after "<script" up to "</script"
} // namespace HtmlLineState

// The text editor's colour indices that the source view uses.
namespace HtmlColour {
inline constexpr int Normal = 0;
inline constexpr int Tag = 1;
inline constexpr int Comment = 2;
inline constexpr int Value = 5;
} // namespace HtmlColour

// A run of one colour from start up to the next run's start (or the line's end).
struct HtmlColourRun
{
    qsizetype start = 0;
    int colour = HtmlColour::Normal;
    bool operator==(const HtmlColourRun&) const = default;
};

// Colours the line, starting in the given state, and returns the state at its
// end. runs (may be null) receives the runs in order: the first at 0, each
// later one with a colour other than its predecessor's. An empty line gives no
// runs and keeps the state. Script code shows in the normal colour: inside a
// script element only its end tag is recognised. Time is linear in the line's
// length.
uint32_t ParseHtmlLine(uint32_t state, QStringView line, std::vector<HtmlColourRun>* runs);
