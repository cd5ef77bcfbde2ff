/*
 * Turns a file or a given text into records of fields. Open reads and decodes the whole file and
 * hands it to SetText, which rewinds the reading. ChooseSeparatorFromHeader may then pick the
 * separator from the first line. SetColumnCount takes that line as the column names, and each
 * ReadRecord parses one more record through parseRecord into the columns' values for GetField. The
 * read position, line count, columns and status are shared by these calls, so they are meant to
 * run in that order.
 */
#include "classwarden/core/csv_file.h"

#include "framework/core/file_exception.h"
#include "framework/core/text_file.h"
#include "platform/winapi/code_page.h"
#include "platform/winapi/list_separator.h"

#include <QFile>

CCsvFile::CCsvFile(uint32_t codePage)
    : m_codePage(codePage)
    , m_separator(DefaultSeparator())
{
}

QChar CCsvFile::DefaultSeparator()
{
    const QString separator = WinApi::ListSeparator();
    // A list separator of one character is taken as it stands, say ';'; an empty or longer one
    // falls back to a comma.
    return separator.size() == 1 ? separator.at(0) : QChar(u',');
}

bool CCsvFile::Open(const QString& path, CFileException* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) {
            // A file that exists but will not open is reported as access denied, a missing one as
            // not found, each with Qt's error text.
            const auto cause = file.exists() ? CFileException::accessDenied : CFileException::fileNotFound;
            *error = CFileException(cause, path, file.errorString());
        }
        return false;
    }
    const QByteArray bytes = file.readAll();
    QString text;
    // The UTF-16 test comes first, then a byte-order mark; only text with neither is decoded with
    // the code page given to the constructor.
    if (WinApi::isTextUnicode(bytes))
        text = WinApi::decodeWithByteOrderMark(bytes, WinApi::CodePage::Utf16LE);
    else if (WinApi::detectByteOrderMark(bytes).found())
        text = WinApi::decodeWithByteOrderMark(bytes, m_codePage);
    else
        text = DecodeUnmarkedText(bytes, m_codePage);
    // A NUL is no text: the grid could neither show nor keep it.
    text.remove(QChar(0));
    SetText(text);
    return true;
}

void CCsvFile::ChooseSeparatorFromHeader()
{
    // Example: a first line 'a;b,c;d' counts one comma and two semicolons, so ';' is chosen. With
    // 'a,b;c' the tie of one each goes to ';' if that is the present separator, else to the comma.
    // The scan always starts at the beginning of the text, whatever has been read already.
    static constexpr char16_t kCandidates[] = {u',', u';', u'\t'};
    int counts[3] = {0, 0, 0};
    bool quoted = false;
    for (qsizetype i = 0; i < m_text.size(); ++i) {
        const QChar c = m_text.at(i);
        if (c == m_quote)
            quoted = !quoted;
        else if (!quoted && (c == u'\r' || c == u'\n'))
            break;
        for (int k = 0; !quoted && k < 3; ++k) {
            if (c == kCandidates[k])
                ++counts[k];
        }
    }
    int best = -1;
    for (int k = 0; k < 3; ++k) {
        if (counts[k] == 0)
            continue;
        const bool more = best < 0 || counts[k] > counts[best];
        const bool tieWonByPresent = best >= 0 && counts[k] == counts[best] && m_separator == kCandidates[k];
        if (more || tieWonByPresent)
            best = k;
    }
    if (best >= 0)
        m_separator = QChar(kCandidates[best]);
}

void CCsvFile::SetText(const QString& text)
{
    m_text = text;
    m_pos = 0;
    m_line = 1;
    m_recordLine = 0;
    m_status = Ok;
    m_emptyRecord = false;
}

void CCsvFile::Close()
{
    m_text.clear();
    m_pos = 0;
    m_line = 1;
}

bool CCsvFile::parseRecord(QStringList& fields)
{
    fields.clear();
    if (m_pos >= m_text.size())
        return false;
    // The record's line is taken before any line break inside quotes advances m_line, so a record
    // spanning lines reports where it starts.
    m_recordLine = m_line;
    QString field;
    QString pendingSpace; // white space after the field's text: kept only when more follows
    bool started = false;
    bool quoted = false;
    bool recordHasText = false;
    const qsizetype size = m_text.size();
    while (true) {
        if (m_pos >= size) {
            if (quoted)
                m_status = QuoteNotClosed;
            break;
        }
        const QChar c = m_text.at(m_pos++);
        if (quoted) {
            recordHasText = true;
            if (c == m_quote) {
                // Inside quotes two quotes give one, so '"x""y"' yields x"y; a single quote closes
                // the quoted text, and the field may go on after it.
                if (m_pos < size && m_text.at(m_pos) == m_quote) {
                    field += m_quote;
                    ++m_pos;
                } else {
                    quoted = false;
                }
            } else if (c == u'\r') {
                if (m_pos < size && m_text.at(m_pos) == u'\n')
                    ++m_pos;
                field += u'\n';
                ++m_line;
            } else {
                if (c == u'\n')
                    ++m_line;
                field += c;
            }
            continue;
        }
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && m_pos < size && m_text.at(m_pos) == u'\n')
                ++m_pos;
            ++m_line;
            break;
        }
        if (c == m_separator) {
            // A separator counts as text, so ',,' is a record of three empty fields rather than an
            // empty record.
            recordHasText = true;
            fields << field;
            field.clear();
            pendingSpace.clear();
            started = false;
            continue;
        }
        // Example with ',': '  ab  , "x""y" z ' gives 'ab' and 'x"y z'. Leading blanks are
        // skipped, blanks between texts are kept through pendingSpace, and trailing ones are
        // dropped.
        if (c == m_quote) {
            field += pendingSpace;
            pendingSpace.clear();
            quoted = true;
            started = true;
        } else if (c.isSpace()) {
            if (started)
                pendingSpace += c;
        } else {
            field += pendingSpace;
            pendingSpace.clear();
            field += c;
            started = true;
            recordHasText = true;
        }
    }
    fields << field;
    // Only a line that is empty or all blanks is an empty record, and it still yields one empty
    // field.
    m_emptyRecord = !recordHasText;
    return true;
}

void CCsvFile::SetColumnCount(int count)
{
    m_expected = count;
    m_columns.assign(size_t(std::max(count, 0)), CColumnData());
    QStringList header;
    if (!parseRecord(header))
        return;
    if (header.size() > qsizetype(m_columns.size()))
        m_columns.resize(size_t(header.size()));
    for (qsizetype i = 0; i < header.size(); ++i)
        m_columns[size_t(i)].name = header.at(i);
}

bool CCsvFile::ReadRecord()
{
    QStringList fields;
    m_status = Ok;
    if (!parseRecord(fields))
        return false;
    if (m_status == QuoteNotClosed)
        return false;
    if (m_columns.empty() && m_expected < 0)
        m_columns.resize(size_t(fields.size()));
    const bool tooMany = fields.size() > qsizetype(m_columns.size());
    if (tooMany)
        m_columns.resize(size_t(fields.size()));
    for (size_t i = 0; i < m_columns.size(); ++i)
        m_columns[i].value = qsizetype(i) < fields.size() ? fields.at(qsizetype(i)) : QString();
    // A record with too many fields is still stored, widened columns included, before the false
    // return reports it.
    if (tooMany) {
        m_status = TooManyFields;
        return false;
    }
    return true;
}

bool CCsvFile::GetField(int index, QString& value)
{
    if (index < 0 || index >= int(m_columns.size())) {
        value.clear();
        m_status = BadIndex;
        return false;
    }
    value = m_columns[size_t(index)].value;
    return true;
}
