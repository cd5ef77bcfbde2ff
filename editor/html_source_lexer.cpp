/*
 * Colours HTML source for a QScintilla editor one whole line at a time. styleText parses each line
 * with ParseHtmlLine, starting from the state stored on the line above, and stores the resulting
 * state on the line. The parser's runs count characters, so each run is converted to a UTF-8 byte
 * length before setStyling. Styles 30 to 32 are extra mark styles with their own names and
 * colours. SetColouring turns parsing off or on and restyles everything.
 */
#include "editor/html_source_lexer.h"

#include "editor/course/html_line_colouring.h"

#include <Qsci/qsciscintilla.h>

#include <QColor>

namespace {

// Three further entries of the colour table, for text the source view marks.
constexpr int kExtraStyleFirst = 30;
constexpr int kExtraStyleLast = 32;

} // namespace

CHtmlSourceLexer::CHtmlSourceLexer(QObject* parent) : QsciLexerCustom(parent) {}

const char* CHtmlSourceLexer::language() const
{
    return "HTML";
}

QString CHtmlSourceLexer::description(int style) const
{
    switch (style) {
    case HtmlColour::Normal: return QStringLiteral("Text");
    case HtmlColour::Tag: return QStringLiteral("Tag");
    case HtmlColour::Comment: return QStringLiteral("Comment");
    case HtmlColour::Value: return QStringLiteral("Value");
    default:
        // Styles 30 to 32 are named by their number, for example "Mark 31"; any other unlisted
        // style has no description.
        return style >= kExtraStyleFirst && style <= kExtraStyleLast ? QStringLiteral("Mark %1").arg(style) : QString();
    }
}

QColor CHtmlSourceLexer::defaultColor(int style) const
{
    switch (style) {
    case HtmlColour::Tag: return QColor(0, 0, 255);
    case HtmlColour::Comment: return QColor(0, 128, 0);
    case HtmlColour::Value: return QColor(128, 0, 128);
    case 30: return QColor(255, 0, 255);
    case 31: return QColor(110, 220, 230);
    case 32: return QColor(192, 192, 192);
    default: return QColor(0, 0, 0);
    }
}

void CHtmlSourceLexer::SetColouring(bool colouring)
{
    // An unchanged setting returns early, so the whole text is not recoloured for nothing.
    if (m_colouring == colouring)
        return;
    m_colouring = colouring;
    if (QsciScintilla* view = editor())
        view->recolor();
}

void CHtmlSourceLexer::styleText(int start, int end)
{
    QsciScintilla* view = editor();
    if (!view)
        return;
    using Base = QsciScintillaBase;
    // Whole lines, each from the state its predecessor ended with.
    const long firstLine = view->SendScintilla(Base::SCI_LINEFROMPOSITION, static_cast<unsigned long>(start));
    const long lastLine = view->SendScintilla(Base::SCI_LINEFROMPOSITION, static_cast<unsigned long>(end));
    const long lineStart = view->SendScintilla(Base::SCI_POSITIONFROMLINE, static_cast<unsigned long>(firstLine));
    // Styling restarts at the start of the first line even when start falls mid-line, because
    // parser states exist only at line boundaries.
    startStyling(int(lineStart));
    uint32_t state = firstLine > 0
        ? uint32_t(view->SendScintilla(Base::SCI_GETLINESTATE, static_cast<unsigned long>(firstLine - 1)))
        : 0;
    std::vector<HtmlColourRun> runs;
    for (long line = firstLine; line <= lastLine; ++line) {
        const long from = view->SendScintilla(Base::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
        const long textEnd = view->SendScintilla(Base::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
        // Where the following line starts, or the text length on the last line; next minus textEnd
        // is the length of the line ending, for example 2 for CRLF.
        const long next = line + 1 < view->lines()
            ? view->SendScintilla(Base::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line + 1))
            : view->SendScintilla(Base::SCI_GETLENGTH);
        const auto* bytes = reinterpret_cast<const char*>(
            view->SendScintilla(Base::SCI_GETRANGEPOINTER, static_cast<unsigned long>(from), textEnd - from));
        // A null range pointer is treated as an empty line.
        const QByteArrayView lineBytes(bytes, bytes ? textEnd - from : 0);
        runs.clear();
        if (m_colouring) {
            state = ParseHtmlLine(state, QString::fromUtf8(lineBytes), &runs);
        } else {
            state = 0;
        }
        // Runs count characters; the editor counts bytes of UTF-8.
        const QString text = runs.empty() ? QString() : QString::fromUtf8(lineBytes);
        qsizetype bytesDone = 0;
        int lastColour = HtmlColour::Normal;
        for (size_t i = 0; i < runs.size(); ++i) {
            // Each run ends where the next one starts, and the last run ends at the end of the
            // text. Example: runs at 0 and 3 in "<b>é" cover 3 and 1 characters, which are 3 and 2
            // bytes.
            const qsizetype runEnd = i + 1 < runs.size() ? runs[i + 1].start : text.size();
            const qsizetype length = QStringView(text).sliced(runs[i].start, runEnd - runs[i].start).toUtf8().size();
            // The length is clamped to the bytes left, so a run never styles past the line's text.
            const qsizetype used = std::min(length, qsizetype(lineBytes.size()) - bytesDone);
            setStyling(int(used), runs[i].colour);
            bytesDone += used;
            lastColour = runs[i].colour;
        }
        if (lineBytes.size() > bytesDone)
            setStyling(int(lineBytes.size() - bytesDone), runs.empty() ? HtmlColour::Normal : lastColour);
        // The line ending takes the colour of the text's last run, or Normal when there were no
        // runs.
        if (next > textEnd)
            setStyling(int(next - textEnd), lastColour);
        view->SendScintilla(Base::SCI_SETLINESTATE, static_cast<unsigned long>(line), long(state));
    }
}
