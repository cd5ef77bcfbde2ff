#include "framework/core/command_line_parser.h"

#include "framework/core/file_exception.h"
#include "framework/core/system_error.h"
#include "framework/core/text_file.h"
#include "platform/winapi/code_page.h"
#include "platform/winapi/command_line.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr SwitchTableRow kSuiteTable[] = {
    {u"pt", SwitchId::PrintTo, false},
    {u"p", SwitchId::Print, false},
    {u"Register", SwitchId::Register, false},
    {u"Regserver", SwitchId::Regserver, false},
    {u"RegisterPerUser", SwitchId::RegisterPerUser, false},
    {u"RegserverPerUser", SwitchId::RegserverPerUser, false},
    {u"Unregister", SwitchId::Unregister, false},
    {u"Unregserver", SwitchId::Unregserver, false},
    {u"UnregisterPerUser", SwitchId::UnregisterPerUser, false},
    {u"UnregserverPerUser", SwitchId::UnregserverPerUser, false},
    {u"dde", SwitchId::Dde, false},
    {u"Embedding", SwitchId::Embedding, false},
    {u"Automation", SwitchId::Automation, false},
    {u"nologo", SwitchId::NoLogo, false},
    {u"preview", SwitchId::Preview, true},
    {u"debug", SwitchId::Debug, false},
    {u"lang", SwitchId::Lang, true},
    {u"workspace", SwitchId::Workspace, true},
};

SwitchTable g_defaultTable = kSuiteTable;

// A response file is a short list of arguments; anything larger is refused
// rather than read into memory.
constexpr qint64 kMaxResponseFileSize = 16 * 1024 * 1024;

bool isBlank(QChar c)
{
    return c == u' ' || (c.unicode() >= 9 && c.unicode() <= 13);
}

bool isLineEnd(QChar c)
{
    return c == u'\r' || c == u'\n';
}

// Reads a quoted token whose opening quote lies just before pos. False when
// a line end or the end of the text comes before the closing quote.
bool readQuoted(QStringView text, qsizetype& pos, QStringList& tokens)
{
    const qsizetype start = pos;
    while (pos < text.size() && text[pos] != u'"') {
        if (isLineEnd(text[pos]))
            return false;
        ++pos;
    }
    if (pos >= text.size())
        return false;
    tokens.append(text.mid(start, pos - start).toString());
    ++pos; // the closing quote
    return true;
}

// The cause's message, with the system's own text of the error below it
// ("Is a directory", "File too large"), which the causes cannot all tell.
void reportFileError(const QString& path, int error)
{
    ReportFileException(CFileException(CFileException::CauseFromErrno(error), path, CSystemError(error).GetText()));
}

} // namespace

CCommandLineParser::CCommandLineParser(SwitchTable table)
    : m_table(table)
{
}

CCommandLineParser::~CCommandLineParser() = default;

bool CCommandLineParser::OnSwitch(uint32_t, const QString&)
{
    return true;
}

void CCommandLineParser::OnFileName(const QString&)
{
}

void CCommandLineParser::OnUnmatchedSwitch(const QString&)
{
}

void CCommandLineParser::OnMissingValue(const QString&)
{
}

bool CCommandLineParser::OnEnd()
{
    return true;
}

SwitchTable CCommandLineParser::GetSwitchTable() const
{
    return m_table;
}

bool CCommandLineParser::Parse(const QStringList& argv)
{
    m_arguments.clear();
    for (qsizetype i = 1; i < argv.size(); ++i) {
        const QString& argument = argv[i];
        if (!argument.startsWith(u'@')) {
            m_arguments.append(argument);
            continue;
        }
        if (!ReadResponseFile(argument.mid(1)))
            return false;
    }
    if (!ParseArguments())
        return false;
    return OnEnd();
}

bool CCommandLineParser::Parse(const QString& commandLine)
{
    return Parse(WinApi::splitCommandLine(commandLine));
}

bool CCommandLineParser::ReadResponseFile(const QString& path)
{
    // Opened by hand so that the reason of a failure (errno) is known for
    // the message; O_NONBLOCK keeps a FIFO from stalling the start.
    const QByteArray encoded = QFile::encodeName(path);
    const int fd = ::open(encoded.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        reportFileError(path, errno);
        return false;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        reportFileError(path, EIO);
        return false;
    }
    if (QFileInfo(path).isDir()) {
        reportFileError(path, EISDIR);
        return false;
    }
    if (file.size() > kMaxResponseFileSize) {
        reportFileError(path, EFBIG);
        return false;
    }
    // Read in pieces: a read of the largest size at once would first
    // allocate and clear 16 MiB for a file of a few bytes.
    QByteArray bytes;
    char piece[64 * 1024];
    while (bytes.size() <= kMaxResponseFileSize) {
        const qint64 n = file.read(piece, sizeof piece);
        if (n <= 0)
            break;
        bytes.append(piece, n);
    }
    if (file.error() != QFileDevice::NoError || bytes.size() > kMaxResponseFileSize) {
        reportFileError(path, bytes.size() > kMaxResponseFileSize ? EFBIG : EIO);
        return false;
    }
    return TokenizeResponseText(DecodeResponseFile(bytes), m_arguments);
}

QString CCommandLineParser::DecodeResponseFile(const QByteArray& bytes)
{
    // Without a mark, the system's test decides whether the file is UTF-16
    // (a response file saved as "Unicode" by a Windows editor often has none).
    const bool unmarkedUtf16 = !WinApi::detectByteOrderMark(bytes).found() && WinApi::isTextUnicode(bytes);
    QString text;
    if (unmarkedUtf16)
        text = WinApi::multiByteToWide(WinApi::CodePage::Utf16LE, bytes);
    else if (WinApi::detectByteOrderMark(bytes).found())
        text = WinApi::decodeWithByteOrderMark(bytes, WinApi::CodePage::Ansi);
    else
        text = DecodeUnmarkedText(bytes, WinApi::CodePage::Ansi);
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0)
        text.truncate(nul);
    return text;
}

bool CCommandLineParser::TokenizeResponseText(QStringView text, QStringList& tokens)
{
    qsizetype pos = 0;
    const qsizetype size = text.size();
    while (pos < size) {
        while (pos < size && isBlank(text[pos]))
            ++pos;
        if (pos >= size)
            break;
        if (text[pos] == u';') {
            while (pos < size && !isLineEnd(text[pos]))
                ++pos;
            continue;
        }
        if (text[pos] == u'"') {
            ++pos;
            if (!readQuoted(text, pos, tokens))
                return false;
            continue;
        }
        const qsizetype start = pos;
        while (pos < size && !isBlank(text[pos]) && text[pos] != u'"')
            ++pos;
        tokens.append(text.mid(start, pos - start).toString());
        if (pos < size && text[pos] == u'"') {
            ++pos;
            if (!readQuoted(text, pos, tokens))
                return false;
        }
    }
    return true;
}

bool CCommandLineParser::IsSwitch(const QString& argument)
{
    if (argument.startsWith(u'-'))
        return true;
    if (!argument.startsWith(u'/'))
        return false;
    // "/home/u/x.qadb" and "/tmp" are file names; "/lang" is a switch.
    if (argument.indexOf(u'/', 1) >= 0)
        return false;
    return !QFileInfo::exists(argument);
}

bool CCommandLineParser::ParseArguments()
{
    const SwitchTable table = GetSwitchTable();
    for (qsizetype i = 0; i < m_arguments.size(); ++i) {
        const QString entry = m_arguments[i];
        if (!IsSwitch(entry)) {
            OnFileName(entry);
            continue;
        }
        m_currentSwitch = entry.mid(1);
        const SwitchTableRow* row = nullptr;
        for (const SwitchTableRow& candidate : table) {
            if (QStringView(m_currentSwitch).compare(candidate.name, Qt::CaseInsensitive) == 0) {
                row = &candidate;
                break;
            }
        }
        if (!row) {
            m_currentSwitchName = {};
            OnUnmatchedSwitch(entry);
            return false;
        }
        m_currentSwitchName = row->name;
        QString value;
        if (row->takesValue) {
            if (i + 1 >= m_arguments.size()) {
                OnMissingValue(entry);
                return false;
            }
            value = m_arguments[++i];
        }
        if (!OnSwitch(row->identifier, value))
            return false;
    }
    return true;
}

SwitchTable CCommandLineParser::SuiteSwitchTable()
{
    return kSuiteTable;
}

SwitchTable CCommandLineParser::DefaultSwitchTable()
{
    return g_defaultTable;
}

void CCommandLineParser::SetDefaultSwitchTable(SwitchTable table)
{
    g_defaultTable = table.data() ? table : SwitchTable(kSuiteTable);
}

void CCommandLineParser::ResetDefaultSwitchTable()
{
    g_defaultTable = kSuiteTable;
}
