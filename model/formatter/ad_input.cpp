/*
 * Reads format files and pushed texts line by line off a stack of sources: the file at the bottom,
 * the last pushed text on top. PushText saves the current line number and source name in the new
 * source, and ReadLine restores them when that text is used up, so reported line numbers belong to
 * the suspended source again.
 */
#include "model/formatter/ad_input.h"

#include "framework/core/text_file.h"
#include "model/formatter/formatter_messages.h"
#include "model/formatter/text_scan.h"

int CAdInput::Open(const QString& path)
{
    QString text;
    CFileException error;
    // A failure without a cause still returns nonzero, since 0 means success.
    if (!CTextFile::ReadWholeFile(path, text, &error))
        return error.m_cause == CFileException::none ? CFileException::genericException : error.m_cause;
    Source s;
    s.text = std::move(text);
    s.name = path;
    s.stripCr = true;
    // Inserted at the front, so texts already pushed stay on top and are read first.
    m_sources.insert(m_sources.begin(), std::move(s));
    if (m_sources.size() == 1) {
        m_sourceName = path;
        m_lineNumber = 0;
    }
    m_path = path;
    m_atEnd = false;
    return 0;
}

void CAdInput::PushText(const QString& text, const QString& name, const QString& contextName)
{
    if (!m_sources.empty())
        m_sources.back().line = m_lineNumber;
    Source s;
    s.text = text;
    s.name = name;
    s.contextName = contextName;
    s.savedLine = m_lineNumber;
    s.savedName = m_sourceName;
    m_sources.push_back(std::move(s));
    m_lineNumber = 0;
    m_sourceName = name;
    m_atEnd = false;
}

int CAdInput::ReadLine()
{
    // The line in m_line is handed out again untouched; a pending AppendNext stays pending.
    if (m_deliverAgain) {
        m_deliverAgain = false;
        return 0;
    }
    const bool append = m_append;
    m_append = false;
    if (!append)
        m_line.clear();

    while (!m_sources.empty()) {
        Source& s = m_sources.back();
        if (s.pos < s.text.size()) {
            const qsizetype lf = s.text.indexOf(u'\n', s.pos);
            const qsizetype end = lf < 0 ? s.text.size() : lf;
            qsizetype stop = end;
            // Only files strip a CR, and only the one before the LF: "ab\r\ncd" gives "ab", then
            // "cd". A text ending in LF yields no empty last line.
            if (s.stripCr && stop > s.pos && s.text[stop - 1] == u'\r')
                --stop;
            m_line += QStringView(s.text).mid(s.pos, stop - s.pos);
            s.pos = lf < 0 ? s.text.size() : lf + 1;
            ++m_lineNumber;
            return 0;
        }
        // The bottom source is never popped, so its name survives the end of input.
        if (m_sources.size() == 1)
            break;
        // A used-up pushed text: continue where the suspended source was.
        m_lineNumber = s.savedLine;
        m_sourceName = s.savedName;
        m_sources.pop_back();
    }
    m_atEnd = true;
    return 0;
}

int CFmtInput::ReadSectionHeader(int& section)
{
    static const char16_t* const kSections[] = {u"file", u"topic", u"paragraph", u"text", u"diagram",
                                                u"constant", u"extension", u"token", u"dependencies", u"hhp"};
    for (;;) {
        if (int rc = ReadLine())
            return rc;
        if (AtEnd())
            return FmtMsg::BadSectionHeader;
        const QString& line = Line();
        if (line.startsWith(u'[')) {
            const qsizetype close = line.indexOf(u']');
            // A far bracket or an unknown name is an error, not skipped; index plus one is
            // CAutoDoc's section number.
            if (close < 0 || close > 64)
                return FmtMsg::BadSectionHeader;
            const QStringView name = QStringView(line).mid(1, close - 1);
            for (int i = 0; i < 10; ++i) {
                if (name.compare(QStringView(kSections[i]), Qt::CaseInsensitive) == 0) {
                    section = i + 1;
                    return 0;
                }
            }
            return FmtMsg::BadSectionHeader;
        }
        // Blank lines and lines starting with ';' are skipped.
        const qsizetype p = TextScan::SkipBlanks(line, 0);
        if (p < line.size() && line[p] != u';')
            return FmtMsg::TextOutsideSection;
    }
}
