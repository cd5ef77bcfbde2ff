/*
 * Colours one line of HTML by walking it character by character, flipping the carried state bits
 * and recording a colour run wherever the state changes. colourOfState picks the colour a run
 * opens with, and RunCollector keeps the runs in order with no two equal neighbours. Inside a
 * script element the quote and comment rules are skipped, so only a script tag changes anything
 * there. The returned state is what the next line must be parsed from.
 */
#include "editor/course/html_line_colouring.h"

namespace {

// Comment outranks quotes and quotes outrank Tag, because opening a comment clears Tag while a
// quoted value inside a tag keeps Tag set.
int colourOfState(uint32_t state)
{
    if (state & HtmlLineState::Comment)
        return HtmlColour::Comment;
    // A value continued from the line before stays a value, although the tag
    // state is set as well.
    if (state & (HtmlLineState::DoubleQuoted | HtmlLineState::SingleQuoted))
        return HtmlColour::Value;
    if (state & HtmlLineState::Tag)
        return HtmlColour::Tag;
    return HtmlColour::Normal;
}

bool isAsciiLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

class RunCollector
{
public:
    explicit RunCollector(std::vector<HtmlColourRun>* runs) : m_runs(runs) {}

    // A run that starts where the last one started replaces it; one of the
    // colour already running adds nothing.
    void define(qsizetype start, int colour)
    {
        if (!m_runs)
            return;
        // Runs arrive in rising order except the comment run, which reaches back to its "<"; a
        // last run that begins after that point wins, and one that begins at it is replaced.
        if (!m_runs->empty() && m_runs->back().start >= start) {
            if (m_runs->back().start > start)
                return;
            m_runs->pop_back();
        }
        // Equal neighbours merge: a ">" closing a tag defines a Tag run while Tag is already
        // running, so nothing is added until the next character opens the Normal run.
        if (!m_runs->empty() && m_runs->back().colour == colour)
            return;
        m_runs->push_back({start, colour});
    }

private:
    std::vector<HtmlColourRun>* m_runs;
};

} // namespace

uint32_t ParseHtmlLine(uint32_t state, QStringView line, std::vector<HtmlColourRun>* runs)
{
    using namespace HtmlLineState;
    // The list is cleared first, so an empty line leaves no runs while its state passes through
    // unchanged.
    if (runs)
        runs->clear();
    const qsizetype length = line.size();
    if (length == 0)
        return state;
    RunCollector out(runs);
    // Set whenever a comment, quote or tag closes, so the run after a closing character starts one
    // past it, in the colour of the new state.
    bool newRun = true;
    for (qsizetype i = 0; i < length; ++i) {
        if (newRun) {
            out.define(i, colourOfState(state));
            newRun = false;
        }
        const QChar c = line[i];
        // Skipped inside a script element, so quotes and "<!--" in script code change nothing.
        if (!(state & Script)) {
            // Comments and quoted values hide everything but their own end.
            if (state & Comment) {
                // For "<!-->" the comment opens at index 3 and the ">" at index 4 already has two
                // dashes before it, so the comment closes at once.
                if (c == u'>' && i >= 2 && line[i - 1] == u'-' && line[i - 2] == u'-') {
                    state &= ~Comment;
                    newRun = true;
                }
                continue;
            }
            if (state & (DoubleQuoted | SingleQuoted)) {
                // Only one quote bit is set at a time, so the other quote character inside the
                // value is plain text.
                const uint32_t quote = state & DoubleQuoted ? DoubleQuoted : SingleQuoted;
                if (c == (quote == DoubleQuoted ? u'"' : u'\'')) {
                    state &= ~quote;
                    newRun = true;
                }
                continue;
            }
            // A quote starts a value only inside a tag, and the quote itself is coloured as the
            // value.
            if ((c == u'"' || c == u'\'') && (state & Tag)) {
                out.define(i, HtmlColour::Value);
                state |= c == u'"' ? DoubleQuoted : SingleQuoted;
                continue;
            }
            // Recognised at the fourth character of "<!--"; the "<" before it has already set Tag,
            // which is why Tag is cleared here.
            if (c == u'-' && i >= 3 && line[i - 3] == u'<' && line[i - 2] == u'!' && line[i - 1] == u'-') {
                // The "<" that opened a tag opens the comment instead.
                out.define(i - 3, HtmlColour::Comment);
                state = (state & ~Tag) | Comment;
                continue;
            }
        }
        // The ">" keeps the Tag colour, and the character after it starts a new run.
        if ((state & Tag) && c == u'>') {
            out.define(i, HtmlColour::Tag);
            state &= ~Tag;
            newRun = true;
            continue;
        }
        // The optional "/" and the ASCII-letter name are read and skipped at once; only the name
        // "script", in any case, matters.
        if (c == u'<') {
            qsizetype at = i + 1;
            const bool endTag = at < length && line[at] == u'/';
            if (endTag)
                ++at;
            const qsizetype nameStart = at;
            while (at < length && isAsciiLetter(line[at]))
                ++at;
            const bool script = line.sliced(nameStart, at - nameStart).compare(u"script", Qt::CaseInsensitive) == 0;
            // Inside a script only a script tag counts, so the "<" of code such as "a<b" is left
            // normal.
            if (!(state & Script) || script) {
                out.define(i, HtmlColour::Tag);
                state |= Tag;
            }
            if (script)
                state = endTag ? state & ~Script : state | Script;
            // The loop's increment then lands on the first character after the name: for
            // "</script>" that is the ">", which closes the tag just opened.
            i = at - 1;
        }
    }
    return state;
}
