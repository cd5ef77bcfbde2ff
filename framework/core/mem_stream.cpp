/*
 * Implements the stream buffer over one malloc'ed UTF-16 block: the write paths end in overflow or
 * xsputn, which grow the block when the put area is full, and the text is the range from m_start
 * to the put pointer. Text, WriteTo and SaveToFile read that range without changing it; Rewind
 * moves the put pointer back to the start.
 */
#include "framework/core/mem_stream.h"

#include "framework/core/save_file.h"

#include "platform/winapi/code_page.h"

#include <QtEndian>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

namespace {

constexpr std::size_t kGrowBytes = 2048;
// The block's size stays within the 32-bit range files and callers expect.
constexpr std::size_t kMaxCapacity = 0xFFFFF7EFu;

} // namespace

CMemStream::~CMemStream()
{
    std::free(m_start);
}

void CMemStream::grow()
{
    if (m_capacity >= kMaxCapacity)
        throw std::bad_alloc();
    // The written length is taken before realloc, because the block may move and setp below puts
    // the put pointer back to the start.
    const std::size_t used = m_start ? static_cast<std::size_t>(pptr() - m_start) : 0;
    const std::size_t newCapacity = m_capacity + kGrowBytes;
    // realloc can extend a large block in place, so the linear growth does
    // not copy the whole text each time. On failure the old block and its
    // text stay as they were.
    auto* block = static_cast<char16_t*>(std::realloc(m_start, newCapacity));
    if (!block)
        throw std::bad_alloc();
    m_start = block;
    m_capacity = newCapacity;
    // The put area counts char16_t units, half the byte capacity: the first grow gives 2048 bytes
    // and room for 1024 characters.
    setp(m_start, m_start + m_capacity / sizeof(char16_t));
    // pbump takes an int; advance in steps for very long texts.
    std::size_t rest = used;
    while (rest > 0) {
        const int step = static_cast<int>(std::min<std::size_t>(rest, 0x40000000u));
        pbump(step);
        rest -= static_cast<std::size_t>(step);
    }
}

CMemStream::int_type CMemStream::overflow(int_type c)
{
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    if (pptr() == epptr())
        grow();
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return traits_type::not_eof(c);
}

std::streamsize CMemStream::xsputn(const char16_t* s, std::streamsize n)
{
    std::streamsize done = 0;
    while (done < n) {
        if (pptr() == epptr())
            grow();
        // Copies as much as fits before growing again, so a long text costs one grow per 1024
        // characters, not one per character.
        const std::streamsize room = epptr() - pptr();
        const std::streamsize chunk = std::min(room, n - done);
        std::memcpy(pptr(), s + done, static_cast<std::size_t>(chunk) * sizeof(char16_t));
        std::streamsize rest = chunk;
        while (rest > 0) {
            const int step = static_cast<int>(std::min<std::streamsize>(rest, 0x40000000));
            pbump(step);
            rest -= step;
        }
        done += chunk;
    }
    return done;
}

void CMemStream::WriteText(QStringView text)
{
    if (!text.isEmpty())
        xsputn(reinterpret_cast<const char16_t*>(text.utf16()), text.size());
}

void CMemStream::WriteChar(QChar c)
{
    sputc(c.unicode());
}

void CMemStream::WriteAnsi(const char* text, qsizetype length)
{
    if (!text)
        throw std::invalid_argument("CMemStream::WriteAnsi: null text");
    const QByteArray bytes = length < 0 ? QByteArray(text) : QByteArray(text, length);
    WriteText(WinApi::multiByteToWide(WinApi::CodePage::Ansi, bytes));
}

void CMemStream::Rewind()
{
    if (m_start)
        setp(m_start, m_start + m_capacity / sizeof(char16_t));
}

QString CMemStream::Text() const
{
    return m_start ? QString(reinterpret_cast<const QChar*>(m_start), Length()) : QString();
}

bool CMemStream::WriteTo(QIODevice& device, uint32_t codePage) const
{
    QByteArray bytes;
    if (codePage == WinApi::CodePage::Utf16LE) {
        // Two bytes of byte order mark plus two bytes per unit.
        bytes.reserve(2 + Length() * 2);
        bytes.append("\xFF\xFE", 2);
        const qsizetype start = bytes.size();
        bytes.resize(start + Length() * 2);
        // An empty stream may have no buffer at all; nothing is copied then.
        if (Length() > 0)
            qToLittleEndian<char16_t>(m_start, Length(), bytes.data() + start);
    } else if (codePage == WinApi::CodePage::Utf8) {
        bytes = QByteArray("\xEF\xBB\xBF", 3) + Text().toUtf8();
    } else {
        // An unsupported code page returns false before anything is written to the device.
        if (!WinApi::isCodePageSupported(codePage))
            return false;
        bytes = WinApi::wideToMultiByte(codePage, Text());
    }
    return device.write(bytes) == bytes.size();
}

bool CMemStream::SaveToFile(const QString& path, uint32_t codePage, bool reportErrors)
{
    CFileException error;
    SafeSave::SaveFile file(path);
    bool ok = OpenSaveFile(file, &error);
    if (ok) {
        // A failed WriteTo with no error recorded by the save file is taken as the unsupported
        // code page; a failed write to the file is left to CommitSaveFile and its error.
        if (!WriteTo(file, codePage) && !file.saveError().failed()) {
            // The code page could not be converted: nothing sensible was written.
            error = CFileException(CFileException::genericException, path,
                                   QStringLiteral("Code page %1 is not supported.").arg(codePage));
            file.cancelWriting();
            file.commit();
            // ok stays false whatever the commit of the cancelled save does, so the code-page
            // error is the one reported or thrown.
            ok = false;
        } else {
            ok = CommitSaveFile(file, &error);
        }
    }
    if (ok)
        return true;
    if (!reportErrors)
        throw error;
    ReportFileException(error);
    return false;
}
