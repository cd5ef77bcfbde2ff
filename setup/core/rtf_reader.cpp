/*
 * Reads RTF in one pass and writes it into a QTextDocument through a cursor. Run scans the bytes:
 * braces save and restore the character state on a stack, a backslash goes to ControlAt, which
 * passes control words to Word, and plain bytes collect in a buffer. Flush turns that buffer into
 * text through the current code page before any control or group change, so each run is inserted
 * with the format it was written under. The colour table is read by the same scan, its entries
 * closed by the ";" bytes that Flush finds.
 */
#include "setup/core/rtf_reader.h"

#include "platform/winapi/code_page.h"

#include <QColor>
#include <QList>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cctype>
#include <vector>

namespace Rtf {

namespace {

// Groups deeper than this are read as text of the last level kept.
constexpr int kMaxRtfDepth = 256;

struct RtfState
{
    bool skip = false;   // a destination whose text is not shown
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int halfPoints = 0;  // 0: the document's default size
    int colour = 0;      // index into the colour table, 0 the default
    int unicodeSkip = 1; // characters after \uN that stand for it
};

bool IsRtfLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

class RtfParser
{
public:
    // Keeps a reference to rtf, so the bytes must outlive the parser; ReadRtf's temporary lives
    // until Run has returned.
    RtfParser(const QByteArray& rtf, QTextDocument* document) : m_rtf(rtf), m_cursor(document) {}

    void Run()
    {
        qsizetype i = 0;
        const qsizetype n = m_rtf.size();
        while (i < n) {
            const char c = m_rtf.at(i);
            if (c == '{') {
                Flush();
                PushGroup();
                ++i;
            } else if (c == '}') {
                Flush();
                PopGroup();
                ++i;
            } else if (c == '\\') {
                i = ControlAt(i);
            } else if (c == '\r' || c == '\n') {
                ++i;
            } else {
                if (m_pendingSkip > 0) {
                    --m_pendingSkip;
                } else if (!m_state.skip || m_inColourTable) {
                    m_bytes.append(c);
                }
                ++i;
            }
        }
        Flush();
    }

private:
    // Past kMaxRtfDepth the group is only counted, so the state of the deepest kept group goes on
    // applying until the extra groups close.
    void PushGroup()
    {
        if (m_depth >= kMaxRtfDepth) {
            ++m_overflow;
            return;
        }
        m_stack.push_back(m_state);
        ++m_depth;
        // Lets "\*" and destination words know they open their group.
        m_groupStart = true;
    }

    void PopGroup()
    {
        // Overflowed groups close first, before any saved state is popped.
        if (m_overflow > 0) {
            --m_overflow;
            return;
        }
        // An unmatched "}" is ignored.
        if (m_stack.empty())
            return;
        // The colour table ends when its group closes back to a state that is not hidden.
        const bool wasTable = m_inColourTable && m_state.skip;
        m_state = m_stack.back();
        m_stack.pop_back();
        --m_depth;
        if (wasTable && !m_state.skip)
            m_inColourTable = false;
        m_groupStart = false;
    }

    // Reads the control at i (a backslash); returns the position after it.
    qsizetype ControlAt(qsizetype i)
    {
        const qsizetype n = m_rtf.size();
        // A backslash as the last byte ends the input.
        if (i + 1 >= n)
            return n;
        const char next = m_rtf.at(i + 1);
        if (next == '\'') {
            const QByteArray hex = m_rtf.mid(i + 2, 2);
            if (hex.size() == 2 && std::isxdigit(uchar(hex.at(0))) && std::isxdigit(uchar(hex.at(1)))) {
                if (m_pendingSkip > 0)
                    --m_pendingSkip;
                else if (!m_state.skip)
                    m_bytes.append(char(hex.toInt(nullptr, 16)));
                return i + 4;
            }
            // A "\'" without two hex digits adds nothing.
            return i + 2;
        }
        if (!IsRtfLetter(next)) {
            Flush();
            const bool groupStart = m_groupStart;
            m_groupStart = false;
            // "\*" hides its group only when it comes right after "{".
            if (next == '*' && groupStart) {
                m_state.skip = true;
            } else if (next == '\\' || next == '{' || next == '}') {
                Text(QString(QLatin1Char(next)));
            } else if (next == '~') {
                Text(QString(QChar(0x00A0)));
            } else if (next == '_') {
                Text(QString(QChar(0x2011)));
            } else if (next == '\n' || next == '\r') {
                Paragraph();
            }
            return i + 2;
        }
        qsizetype j = i + 1;
        // A control word keeps at most 32 letters; any further letters are read back as plain text
        // by Run.
        while (j < n && IsRtfLetter(m_rtf.at(j)) && j - i < 33)
            ++j;
        const QByteArray word = m_rtf.mid(i + 1, j - i - 1);
        bool hasParam = false;
        qint64 param = 0;
        const qsizetype paramStart = j;
        if (j < n && (m_rtf.at(j) == '-' || (m_rtf.at(j) >= '0' && m_rtf.at(j) <= '9'))) {
            ++j;
            // The parameter is at most eleven characters, sign included, so toLongLong cannot
            // overflow; a lone "-" fails to parse and leaves no parameter.
            while (j < n && m_rtf.at(j) >= '0' && m_rtf.at(j) <= '9' && j - paramStart < 11)
                ++j;
            bool ok = false;
            param = m_rtf.mid(paramStart, j - paramStart).toLongLong(&ok);
            hasParam = ok;
        }
        // One space after a control word is its delimiter, not text.
        if (j < n && m_rtf.at(j) == ' ')
            ++j;
        Flush();
        const bool groupStart = m_groupStart;
        m_groupStart = false;
        // Clamped into int range: \fs99999999999 arrives as 2147483647 and the "fs" branch then
        // caps it at 3276.
        Word(word, hasParam, int(std::clamp<qint64>(param, -0x7FFFFFFF, 0x7FFFFFFF)), groupStart);
        return j;
    }

    void Word(const QByteArray& word, bool hasParam, int param, bool groupStart)
    {
        // A toggle without parameter or with a nonzero one switches on: \b and \b1 set bold, \b0
        // clears it.
        const bool on = !hasParam || param != 0;
        // Groups whose text is no document text.
        static const char* const kHidden[] = {"fonttbl", "stylesheet", "info", "pict", "header", "footer",
                                              "headerl", "headerr", "footerl", "footerr", "object", "listtable",
                                              "listoverridetable", "revtbl", "rsidtbl", "generator", "xmlnstbl",
                                              "themedata", "colorschememapping", "latentstyles", "datastore",
                                              "filetbl", "footnote", "fldinst"};
        for (const char* hidden : kHidden) {
            if (word == hidden) {
                // The other hidden words hide only a group they open; fldinst hides its group
                // wherever it appears.
                if (groupStart || word == "fldinst")
                    m_state.skip = true;
                return;
            }
        }
        // The table is rebuilt from scratch: its usual leading ";" with no colour words adds an
        // invalid entry, which keeps index 0 as the default.
        if (word == "colortbl") {
            m_state.skip = true;
            m_inColourTable = true;
            m_colours.clear();
            return;
        }
        // Inside the table only the three components are read; every other word is ignored.
        if (m_inColourTable && m_state.skip) {
            if (word == "red")
                m_red = param;
            else if (word == "green")
                m_green = param;
            else if (word == "blue")
                m_blue = param;
            return;
        }
        // An unsupported code page keeps the previous one, 1252 at the start.
        if (word == "ansicpg" && hasParam) {
            if (WinApi::isCodePageSupported(uint32_t(param)))
                m_codePage = uint32_t(param);
        } else if (word == "u" && hasParam) {
            if (!m_state.skip)
                Text(QString(QChar(char16_t(param < 0 ? param + 65536 : param))));
            // Armed even in hidden text, so the fall-back bytes are consumed there too.
            m_pendingSkip = m_state.unicodeSkip;
        } else if (word == "uc" && hasParam) {
            m_state.unicodeSkip = std::clamp(param, 0, 16);
        } else if (word == "par" || word == "sect" || word == "page") {
            Paragraph();
        } else if (word == "line") {
            Text(QString(QChar(0x2028)));
        } else if (word == "tab") {
            Text(QStringLiteral("\t"));
        } else if (word == "emdash") {
            Text(QString(QChar(0x2014)));
        } else if (word == "endash") {
            Text(QString(QChar(0x2013)));
        } else if (word == "bullet") {
            Text(QString(QChar(0x2022)));
        } else if (word == "lquote") {
            Text(QString(QChar(0x2018)));
        } else if (word == "rquote") {
            Text(QString(QChar(0x2019)));
        } else if (word == "ldblquote") {
            Text(QString(QChar(0x201C)));
        } else if (word == "rdblquote") {
            Text(QString(QChar(0x201D)));
        } else if (word == "b") {
            m_state.bold = on;
        } else if (word == "i") {
            m_state.italic = on;
        } else if (word == "ul") {
            m_state.underline = on;
        } else if (word == "ulnone") {
            m_state.underline = false;
        } else if (word == "strike") {
            m_state.strike = on;
        } else if (word == "fs" && hasParam) {
            // In half-points: \fs24 becomes 12 points in Format.
            m_state.halfPoints = std::clamp(param, 0, 3276);
        } else if (word == "cf" && hasParam) {
            m_state.colour = param;
        } else if (word == "plain") {
            const RtfState keep = m_state;
            m_state = RtfState{};
            m_state.skip = keep.skip;
            m_state.unicodeSkip = keep.unicodeSkip;
        }
    }

    // Bytes of the text run go through the document's code page together,
    // so that the two bytes of a double-byte character stay one.
    void Flush()
    {
        // Each ";" stores the colour read since the previous one, or an invalid colour when no
        // \red came; all other table text is discarded.
        if (m_inColourTable && m_state.skip) {
            // ";" ends a colour entry.
            for (const char c : m_bytes)
                if (c == ';') {
                    m_colours.append(m_red < 0 ? QColor() : QColor(m_red, m_green, m_blue));
                    m_red = m_green = m_blue = -1;
                }
            m_bytes.clear();
            return;
        }
        if (m_bytes.isEmpty())
            return;
        const QByteArray bytes = m_bytes;
        m_bytes.clear();
        if (!m_state.skip)
            Text(WinApi::multiByteToWide(m_codePage, bytes));
    }

    QTextCharFormat Format() const
    {
        QTextCharFormat format;
        format.setFontWeight(m_state.bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(m_state.italic);
        format.setFontUnderline(m_state.underline);
        format.setFontStrikeOut(m_state.strike);
        if (m_state.halfPoints > 0)
            format.setFontPointSize(m_state.halfPoints / 2.0);
        // Colour 0, an index past the table or an invalid entry keeps the default foreground; \cf2
        // with a three-entry table uses its third entry.
        if (m_state.colour > 0 && m_state.colour < m_colours.size() && m_colours.at(m_state.colour).isValid())
            format.setForeground(m_colours.at(m_state.colour));
        return format;
    }

    void Text(const QString& text)
    {
        if (m_state.skip || text.isEmpty())
            return;
        m_cursor.insertText(text, Format());
    }

    void Paragraph()
    {
        // Hidden groups insert no paragraph.
        if (m_state.skip)
            return;
        m_cursor.insertBlock();
    }

    const QByteArray& m_rtf;
    QTextCursor m_cursor;
    RtfState m_state;
    std::vector<RtfState> m_stack;
    int m_depth = 0;
    int m_overflow = 0;
    bool m_groupStart = false;
    int m_pendingSkip = 0;
    QByteArray m_bytes;
    uint32_t m_codePage = 1252;
    bool m_inColourTable = false;
    // Starts with one default entry, so a \cf before any table finds no colour.
    QList<QColor> m_colours{QColor()};
    int m_red = -1;
    int m_green = -1;
    int m_blue = -1;
};

} // namespace

// Only the first kMaxRtfBytes are read; the document is cleared first, so empty input leaves it
// empty.
void ReadRtf(const QByteArray& rtf, QTextDocument* document)
{
    document->clear();
    RtfParser(rtf.left(kMaxRtfBytes), document).Run();
}

} // namespace Rtf
