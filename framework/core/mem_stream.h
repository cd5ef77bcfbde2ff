#pragma once

#include "framework/core/file_exception.h"

#include <QIODevice>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <streambuf>

// A growable in-memory UTF-16 stream: the document formatter writes its
// output into it, the caller takes the text out or saves it in a code page.
// Write-only: reading yields end-of-file at once, seeking fails.
// The block grows linearly, 2048 bytes (1024 characters) at a time.
class CMemStream : public std::basic_streambuf<char16_t>
{
public:
    CMemStream() = default;
    ~CMemStream() override;
    CMemStream(const CMemStream&) = delete;
    CMemStream& operator=(const CMemStream&) = delete;

    // Appends the text (char16_t units as given).
    void WriteText(QStringView text);
    void WriteChar(QChar c);
    // Appends 8-bit text in the system ANSI code page. length is the number
    // of bytes to convert; -1 converts up to the terminating zero. A null
    // text throws std::invalid_argument.
    void WriteAnsi(const char* text, qsizetype length = -1);

    // Empties the stream for writing again; the block stays allocated.
    void Rewind();

    // The written text.
    const char16_t* Start() const { return m_start; }
    qsizetype Length() const { return m_start ? pptr() - m_start : 0; }
    QString Text() const;
    // Bytes of the block (a multiple of 2048; 0 before the first write).
    std::size_t Capacity() const { return m_capacity; }

    // Writes the text to an open device: 1200 with FF FE and UTF-16LE, 65001
    // with EF BB BF and UTF-8, any other code page converted without a mark.
    // False when the device refuses the bytes.
    bool WriteTo(QIODevice& device, uint32_t codePage) const;

    // Saves the text to the file atomically (the old file stays when the
    // save fails). With reportErrors the framework's file-error message is
    // shown (user_message.h) and the result is false; without it a
    // CFileException is thrown.
    bool SaveToFile(const QString& path, uint32_t codePage, bool reportErrors);

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char16_t* s, std::streamsize n) override;

private:
    void grow();

    std::size_t m_capacity = 0; // bytes of the block at m_start (malloc'ed, owned)
    char16_t* m_start = nullptr;
};
