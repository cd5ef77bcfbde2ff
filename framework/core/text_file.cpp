/*
 * Reads and writes text files in several encodings through two classes: CTextFile for whole texts
 * and CStdioFile for single lines. Both open their device through openDevice, which picks an
 * atomic save file for a truncating write and a plain QFile otherwise. Both end through
 * closeDevice, which commits or discards according to a write-failure flag that stays set from the
 * first failed write until Close. Decoding follows one chain: a byte-order mark first, then the
 * UTF-16 statistics test, then UnmarkedTextCodePage's choice between UTF-8 and the fallback.
 * CStdioFile waits for its first read to detect the encoding, then splits raw bytes into lines
 * before decoding each one.
 */
#include "framework/core/text_file.h"

#include "framework/core/save_file.h"

#include "platform/winapi/code_page.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>

namespace {

// A text file read whole, or one line of it, larger than this is refused
// rather than exhausting memory.
constexpr qint64 kMaxTextBytes = qint64(512) * 1024 * 1024;

// A save file writes straight through; a file flushes its buffer.
bool flushDevice(QIODevice& device)
{
    // A device that is not a QFileDevice has no buffer of its own to flush, so it counts as
    // flushed.
    auto* file = qobject_cast<QFileDevice*>(&device);
    return !file || file->flush();
}

bool isWriting(unsigned flags)
{
    // modeRead is zero, so reading is simply the absence of both write bits.
    return (flags & (FileMode::modeWrite | FileMode::modeReadWrite)) != 0;
}

// Creates and opens the device the open flags ask for: a save file for a
// write that creates or truncates (atomic replacement), a plain file otherwise.
std::unique_ptr<QIODevice> openDevice(const QString& path, unsigned flags, CFileException* error)
{
    const bool write = isWriting(flags);
    const bool create = (flags & FileMode::modeCreate) != 0;
    const bool truncate = create && !(flags & FileMode::modeNoTruncate);
    // Example: modeWrite|modeCreate gives a save file, but modeReadWrite|modeCreate gives a QFile
    // opened with Truncate, because a save file is not read back.
    if (write && truncate && !(flags & FileMode::modeReadWrite)) {
        auto file = std::make_unique<SafeSave::SaveFile>(path);
        if (!OpenSaveFile(*file, error))
            return nullptr;
        return file;
    }
    auto file = std::make_unique<QFile>(path);
    QIODevice::OpenMode mode;
    if (!write)
        mode = QIODevice::ReadOnly;
    else if (truncate)
        mode = QIODevice::ReadWrite | QIODevice::Truncate;
    else if (create)
        mode = QIODevice::ReadWrite;
    else
        mode = QIODevice::ReadWrite | QIODevice::ExistingOnly;
    // Without modeCreate the mode includes ExistingOnly, so opening a missing file fails here
    // instead of creating it.
    if (!file->open(mode)) {
        if (error)
            *error = FileExceptionFromDevice(*file);
        return nullptr;
    }
    return file;
}

bool closeDevice(std::unique_ptr<QIODevice>& device, bool writeFailed, CFileException* error)
{
    if (!device)
        return true;
    bool ok = true;
    // A failed write still ends the save file, but by cancelling first, so the target is left as
    // it was and false is returned.
    if (auto* save = qobject_cast<SafeSave::SaveFile*>(device.get())) {
        if (writeFailed) {
            if (error)
                *error = FileExceptionFromDevice(*save);
            save->cancelWriting();
            save->commit();
            ok = false;
        } else {
            ok = CommitSaveFile(*save, error);
        }
    } else {
        // Only a writing device is flushed; a read-only file stays ok unless closing reports an
        // error.
        if (device->openMode() & QIODevice::WriteOnly)
            ok = flushDevice(*device) && !writeFailed;
        if (!ok && error)
            *error = FileExceptionFromDevice(*device);
        device->close();
        const auto* file = qobject_cast<QFileDevice*>(device.get());
        // Errors that only show up while closing (buffered data that could not be written) are
        // caught after close().
        if (ok && file && file->error() != QFileDevice::NoError) {
            ok = false;
            if (error)
                *error = FileExceptionFromDevice(*device);
        }
    }
    // Resetting leaves the owner's pointer null, so IsOpen() turns false and a second Close()
    // returns true at once.
    device.reset();
    return ok;
}

QByteArray encode(QStringView text, uint32_t codePage, bool withMark)
{
    QByteArray bytes;
    // Example: "A" with the mark becomes FF FE 41 00. UTF-16 and UTF-8 are encoded here directly,
    // without the code-page converter.
    if (codePage == WinApi::CodePage::Utf16LE) {
        if (withMark)
            bytes.append("\xFF\xFE", 2);
        const qsizetype start = bytes.size();
        bytes.resize(start + text.size() * 2);
        qToLittleEndian<char16_t>(text.utf16(), text.size(), bytes.data() + start);
    } else if (codePage == WinApi::CodePage::Utf8) {
        if (withMark)
            bytes.append("\xEF\xBB\xBF", 3);
        bytes.append(text.toUtf8());
    } else {
        // Other code pages never get a mark, even when withMark is set.
        bytes = WinApi::wideToMultiByte(codePage, text.toString());
    }
    return bytes;
}

} // namespace

bool LooksLikeUtf16(const QByteArray& bytes, bool* bigEndian)
{
    const WinApi::ByteOrderMark mark = WinApi::detectByteOrderMark(bytes);
    if (mark.codePage == WinApi::CodePage::Utf16LE || mark.codePage == WinApi::CodePage::Utf16BE) {
        if (bigEndian)
            *bigEndian = mark.codePage == WinApi::CodePage::Utf16BE;
        return true;
    }
    // Only an even length of at least two bytes is tested, and a UTF-8 or other mark rules out
    // UTF-16.
    if (mark.found() || bytes.size() < 2 || bytes.size() % 2 != 0)
        return false;
    // Statistics: in little-endian UTF-16 of mostly Latin text the high bytes
    // are zero and the low bytes are not.
    // NUL characters (terminators) say nothing either way.
    qsizetype units = 0;
    qsizetype zeroHigh = 0;
    qsizetype zeroLow = 0;
    // The even byte is the low byte in little-endian order. Pairs where both bytes are zero are
    // skipped, so they do not count as units.
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        if (bytes[i] == 0 && bytes[i + 1] == 0)
            continue;
        ++units;
        if (bytes[i] == 0)
            ++zeroLow;
        if (bytes[i + 1] == 0)
            ++zeroHigh;
    }
    if (bigEndian)
        *bigEndian = false;
    // Example: 41 00 42 00 gives units 2, zeroHigh 2, zeroLow 0; 2*2 > 2 and 0 < 2, so it is
    // UTF-16LE. This test never reports big-endian.
    return units > 0 && zeroHigh * 2 > units && zeroLow * 8 < units;
}

uint32_t UnmarkedTextCodePage(QByteArrayView bytes, uint32_t fallbackCodePage)
{
    const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    // Empty or pure-ASCII input takes the fallback. Example: C3 A9 ("é" in UTF-8) gives UTF-8,
    // while a lone E9 is invalid UTF-8 and gives the fallback.
    return !ascii && bytes.isValidUtf8() ? WinApi::CodePage::Utf8 : fallbackCodePage;
}

QString DecodeUnmarkedText(const QByteArray& bytes, uint32_t fallbackCodePage)
{
    return WinApi::multiByteToWide(UnmarkedTextCodePage(bytes, fallbackCodePage), bytes);
}

QString DecodeTextFileBytes(const QByteArray& bytes, uint32_t fallbackCodePage, uint32_t* codePage)
{
    const WinApi::ByteOrderMark mark = WinApi::detectByteOrderMark(bytes);
    uint32_t used = fallbackCodePage;
    QByteArray body = bytes;
    bool bigEndian = false;
    if (mark.found()) {
        used = mark.codePage;
        // The mark is cut off the body so it never shows up as a character in the text.
        body = bytes.mid(mark.length);
    } else if (LooksLikeUtf16(bytes, &bigEndian)) {
        used = WinApi::CodePage::Utf16LE;
    } else {
        used = UnmarkedTextCodePage(bytes, fallbackCodePage);
    }
    if (codePage)
        *codePage = used;
    // Even-length little-endian UTF-16 is copied unit by unit, without the converter.
    if (used == WinApi::CodePage::Utf16LE && body.size() % 2 == 0) {
        QString text(body.size() / 2, Qt::Uninitialized);
        qFromLittleEndian<char16_t>(body.constData(), body.size() / 2, text.data());
        return text;
    }
    return WinApi::multiByteToWide(used, body);
}

// --- CTextFile ---------------------------------------------------------------

CTextFile::CTextFile() = default;

CTextFile::CTextFile(const QString& path, unsigned openFlags)
{
    // Failure is not reported here; callers check IsOpen().
    Open(path, openFlags);
}

CTextFile::~CTextFile()
{
    Close();
}

bool CTextFile::Open(const QString& path, unsigned openFlags, CFileException* error)
{
    // Reopening first closes, and so commits or discards, any file still open; that result is
    // dropped.
    Close();
    m_path = path;
    m_writeFailed = false;
    m_file = openDevice(path, openFlags, error);
    return m_file != nullptr;
}

bool CTextFile::IsOpen() const
{
    return m_file != nullptr;
}

bool CTextFile::WriteWithBom(QStringView text, uint32_t codePage)
{
    if (!m_file)
        return false;
    // The check comes before encoding so that an unconvertible code page marks the write as failed
    // and Close() reports it.
    if (codePage != WinApi::CodePage::Utf16LE && codePage != WinApi::CodePage::Utf8
        && !WinApi::isCodePageSupported(codePage)) {
        m_writeFailed = true;
        return false;
    }
    const QByteArray bytes = encode(text, codePage, true);
    // Flushing right away makes a disk error show up in this call's result, not only at Close().
    const bool ok = m_file->write(bytes) == bytes.size() && flushDevice(*m_file);
    if (!ok)
        m_writeFailed = true;
    return ok;
}

bool CTextFile::ReadWholeText(QString& text, CFileException* error)
{
    text.clear();
    if (!m_file) {
        if (error)
            *error = CFileException(CFileException::invalidFile, m_path);
        return false;
    }
    // Only the part from the current position onward is read, so text already consumed is left
    // out.
    const qint64 size = m_file->size() - m_file->pos();
    if (size > kMaxTextBytes) {
        if (error)
            *error = CFileException(CFileException::genericException, m_path,
                                    QStringLiteral("The file is too large to be read as text."));
        return false;
    }
    // A negative remainder reads nothing instead of asking for a negative count.
    const QByteArray bytes = m_file->read(qMax<qint64>(size, 0));
    const auto* file = qobject_cast<QFileDevice*>(m_file.get());
    if (file && file->error() != QFileDevice::NoError) {
        if (error)
            *error = FileExceptionFromDevice(*m_file);
        return false;
    }
    text = DecodeTextFileBytes(bytes, WinApi::CodePage::Ansi);
    return true;
}

bool CTextFile::ReadWholeFile(const QString& path, QString& text, CFileException* error)
{
    CTextFile file;
    if (!file.Open(path, FileMode::modeRead | FileMode::shareDenyWrite, error))
        return false;
    // Close runs only after a successful read; after a failed read the destructor closes the file
    // and its error is not reported.
    return file.ReadWholeText(text, error) && file.Close(error);
}

bool CTextFile::Close(CFileException* error)
{
    const bool ok = closeDevice(m_file, m_writeFailed, error);
    m_writeFailed = false;
    return ok;
}

// --- CStdioFile --------------------------------------------------------------

CStdioFile::CStdioFile() = default;

CStdioFile::~CStdioFile()
{
    Close();
}

bool CStdioFile::Open(const QString& path, unsigned openFlags, CFileException* error)
{
    return Open(path, openFlags, WinApi::CodePage::Ansi, error);
}

bool CStdioFile::Open(const QString& path, unsigned openFlags, uint32_t codePage, CFileException* error)
{
    Close();
    m_path = path;
    m_codePage = codePage;
    m_detected = encodingUnknown;
    m_lastLineEnded = false;
    m_atEndAfterLineEnd = false;
    m_writeFailed = false;
    m_bigEndian = false;
    m_file = openDevice(path, openFlags, error);
    if (!m_file)
        return false;
    // Only a truncating write starts at the file's beginning, so only then is the mark written.
    // The detected encoding is fixed to the given code page, so a later read skips detection.
    const bool truncated = isWriting(openFlags) && (openFlags & FileMode::modeCreate)
        && !(openFlags & FileMode::modeNoTruncate);
    if (truncated) {
        const QByteArray mark = WinApi::byteOrderMark(codePage);
        if (!mark.isEmpty() && m_file->write(mark) != mark.size())
            m_writeFailed = true;
        m_detected = static_cast<int>(codePage);
    }
    return true;
}

bool CStdioFile::IsOpen() const
{
    return m_file != nullptr;
}

bool CStdioFile::detectEncoding()
{
    if (m_detected != encodingUnknown)
        return true;
    // peek does not move the position, so when there is no mark, reading starts at the first byte.
    const QByteArray head = m_file->peek(4096);
    const WinApi::ByteOrderMark mark = WinApi::detectByteOrderMark(head);
    if (mark.found()) {
        // A mark is stepped over so the first line does not begin with it.
        m_file->skip(mark.length);
        m_detected = static_cast<int>(mark.codePage);
        m_bigEndian = mark.codePage == WinApi::CodePage::Utf16BE;
    } else if (LooksLikeUtf16(head, &m_bigEndian)) {
        m_detected = static_cast<int>(WinApi::CodePage::Utf16LE);
    } else {
        // With no mark and no UTF-16 pattern, the whole rest of the file decides between UTF-8 and
        // the file's code page.
        m_detected = static_cast<int>(restIsValidUtf8() ? WinApi::CodePage::Utf8 : m_codePage);
    }
    return true;
}

bool CStdioFile::restIsValidUtf8()
{
    // The lines are read one by one, so the whole rest is checked here once,
    // in pieces, and the reading goes on where it was.
    if (m_file->isSequential())
        return UnmarkedTextCodePage(m_file->peek(kMaxTextBytes), 0) == WinApi::CodePage::Utf8;
    // The position is saved so the scan can return there and line reading starts where it was.
    const qint64 start = m_file->pos();
    bool valid = true;
    bool seenBeyondAscii = false;
    QByteArray carry; // a sequence cut by the end of a piece
    while (valid) {
        const QByteArray chunk = m_file->read(64 * 1024);
        if (chunk.isEmpty())
            break;
        const QByteArray piece = carry + chunk;
        qsizetype cut = piece.size();
        // Looks back up to three bytes for the lead byte of the last sequence. Example: a piece
        // ending E2 82 finds E2 (length 3) at back 2, so both bytes are carried into the next
        // piece.
        for (qsizetype back = 1; back <= 3 && back <= piece.size(); ++back) {
            const auto c = static_cast<unsigned char>(piece.at(piece.size() - back));
            if ((c & 0xC0) == 0x80)
                continue;
            // The length comes from the lead byte's high bits: 1111 gives 4, 1110 gives 3, 110
            // gives 2, and anything else gives 1.
            const int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
            if (length > back)
                cut = piece.size() - back;
            break;
        }
        carry = piece.mid(cut);
        const QByteArrayView whole = QByteArrayView(piece).first(cut);
        valid = whole.isValidUtf8();
        // An all-ASCII file gives false, so the file's own code page is used instead of UTF-8.
        seenBeyondAscii = seenBeyondAscii || UnmarkedTextCodePage(whole, 0) == WinApi::CodePage::Utf8;
    }
    m_file->seek(start);
    // The carry left after the last piece must also be valid, so a sequence cut off at the end of
    // the file fails.
    return valid && QByteArrayView(carry).isValidUtf8() && seenBeyondAscii;
}

bool CStdioFile::readRawLine(QByteArray& line, bool& ended)
{
    line.clear();
    ended = false;
    const bool wide = m_detected == static_cast<int>(WinApi::CodePage::Utf16LE)
        || m_detected == static_cast<int>(WinApi::CodePage::Utf16BE);
    if (wide) {
        char unit[2];
        // A single trailing byte ends this loop and is not added to the line.
        while (m_file->read(unit, 2) == 2) {
            line.append(unit, 2);
            // The line feed unit is 00 0A in big-endian order and 0A 00 in little-endian order.
            const bool lf = m_bigEndian ? (unit[0] == 0 && unit[1] == '\n') : (unit[0] == '\n' && unit[1] == 0);
            if (lf) {
                ended = true;
                return true;
            }
            // Exceeding the limit returns false, which the readers treat like the end of the file.
            if (line.size() > kMaxTextBytes)
                return false;
        }
        return !line.isEmpty();
    }
    while (true) {
        // Reads in limited chunks, so a long line is built from several pieces until one ends in a
        // line feed.
        const QByteArray chunk = m_file->readLine(128 + 1);
        if (chunk.isEmpty())
            break;
        line.append(chunk);
        if (chunk.endsWith('\n')) {
            ended = true;
            return true;
        }
        if (line.size() > kMaxTextBytes)
            return false;
    }
    return !line.isEmpty();
}

bool CStdioFile::ReadString(QString& line)
{
    line.clear();
    if (!m_file || !detectEncoding())
        return false;
    QByteArray raw;
    bool ended = false;
    if (!readRawLine(raw, ended)) {
        m_lastLineEnded = false;
        return false;
    }
    m_lastLineEnded = ended;
    // Wide lines are cut down to whole two-byte units before decoding.
    const auto cp = static_cast<uint32_t>(m_detected);
    if (cp == WinApi::CodePage::Utf16LE || cp == WinApi::CodePage::Utf16BE)
        line = WinApi::multiByteToWide(cp, raw.left(raw.size() & ~qsizetype(1)));
    else
        line = WinApi::multiByteToWide(cp, raw);
    // Removes up to two trailing CR/LF characters. Example: "abc\r\n" becomes "abc".
    for (int i = 0; i < 2 && !line.isEmpty() && (line.back() == u'\n' || line.back() == u'\r'); ++i)
        line.chop(1);
    return true;
}

bool CStdioFile::ReadString(QByteArray& line)
{
    line.clear();
    if (!m_file || !detectEncoding())
        return false;
    bool ended = false;
    if (!readRawLine(line, ended)) {
        // One more, empty line after a last line that ended with a line feed.
        if (m_lastLineEnded && !m_atEndAfterLineEnd) {
            m_atEndAfterLineEnd = true;
            m_lastLineEnded = false;
            return true;
        }
        m_lastLineEnded = false;
        return false;
    }
    m_lastLineEnded = ended;
    if (ended)
        line.chop(1);
    return true;
}

bool CStdioFile::WriteString(QStringView text)
{
    if (!m_file)
        return false;
    QByteArray bytes;
    // Only UTF-16 output turns LF into CR LF; other code pages write the text unchanged.
    if (m_codePage == WinApi::CodePage::Utf16LE) {
        QString crlf = text.toString();
        crlf.replace(u'\n', QStringLiteral("\r\n"));
        bytes = encode(crlf, m_codePage, false);
    } else {
        if (m_codePage != WinApi::CodePage::Utf8 && !WinApi::isCodePageSupported(m_codePage)) {
            m_writeFailed = true;
            return false;
        }
        bytes = encode(text, m_codePage, false);
    }
    // A short write sets the failure flag, so Close() discards an atomic save.
    if (m_file->write(bytes) != bytes.size()) {
        m_writeFailed = true;
        return false;
    }
    return true;
}

bool CStdioFile::Close(CFileException* error)
{
    // The flag is reset so that a later Open starts clean.
    const bool ok = closeDevice(m_file, m_writeFailed, error);
    m_writeFailed = false;
    return ok;
}
