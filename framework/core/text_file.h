#pragma once

#include "framework/core/file_exception.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <memory>

class QIODevice;

// Open flags of the framework's file classes.
namespace FileMode {
enum : unsigned {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareCompat = 0x0000,
    shareExclusive = 0x0010,
    shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030,
    shareDenyNone = 0x0040,
    modeNoInherit = 0x0080,
    modeCreate = 0x1000,
    modeNoTruncate = 0x2000,
    typeText = 0x4000,
    typeBinary = 0x8000,
};
} // namespace FileMode

// A file that writes whole texts with a byte-order mark, and reads whole
// files as text.
//
// A file opened for writing with modeCreate and without modeNoTruncate is
// saved atomically: the bytes go to a file beside it, which replaces the
// target at Close() (the old file stays when anything failed). Close()
// reports whether every write and the replacement succeeded; the destructor
// closes too but can report nothing.
class CTextFile
{
public:
    CTextFile();
    // Constructs and opens; IsOpen() tells whether that worked.
    CTextFile(const QString& path, unsigned openFlags);
    ~CTextFile();
    CTextFile(const CTextFile&) = delete;
    CTextFile& operator=(const CTextFile&) = delete;

    // False with the error in *error when the file cannot be opened.
    bool Open(const QString& path, unsigned openFlags, CFileException* error = nullptr);
    bool IsOpen() const;
    QString GetFilePath() const { return m_path; }

    // 1200: FF FE then UTF-16LE; 65001: EF BB BF then UTF-8; any other code
    // page: the converted text without a mark. Flushes afterwards. False when
    // a write failed (Close() then fails too).
    bool WriteWithBom(QStringView text, uint32_t codePage);
    bool WriteStringWithBom(const QString& text, uint32_t codePage) { return WriteWithBom(text, codePage); }

    // Reads the rest of the open file as text: UTF-16 (mark or text test),
    // UTF-8 with a mark (mark dropped), else UTF-8 when valid and the ANSI
    // code page when not.
    bool ReadWholeText(QString& text, CFileException* error = nullptr);
    // Opens the file, reads all of it as text and closes it.
    static bool ReadWholeFile(const QString& path, QString& text, CFileException* error = nullptr);

    // Closes the file (commits an atomic save). False, with the error in
    // *error, when a write or the commit failed.
    bool Close(CFileException* error = nullptr);

private:
    std::unique_ptr<QIODevice> m_file;
    QString m_path;
    bool m_writeFailed = false;
};

// The code page of a text file without a byte-order mark that is no UTF-16:
// UTF-8 when its bytes are valid UTF-8 and not all ASCII, else the fallback
// (the language's ANSI code page), so that the files of systems that write
// UTF-8 without a mark and those of older editors both read right. Every
// reader of such text files decides through this.
uint32_t UnmarkedTextCodePage(QByteArrayView bytes, uint32_t fallbackCodePage);
// Decodes such bytes in the code page UnmarkedTextCodePage gives.
QString DecodeUnmarkedText(const QByteArray& bytes, uint32_t fallbackCodePage);

// Decodes the bytes of a text file: UTF-16 (byte-order mark, or the text
// test), UTF-8 with a byte-order mark (the mark is dropped), else as
// DecodeUnmarkedText. *codePage tells what was used.
QString DecodeTextFileBytes(const QByteArray& bytes, uint32_t fallbackCodePage, uint32_t* codePage = nullptr);

// True when the bytes look like UTF-16 text (the system's text test: a
// byte-order mark, or mostly zero high bytes of ASCII characters).
bool LooksLikeUtf16(const QByteArray& bytes, bool* bigEndian = nullptr);

// A line-oriented text file with a code page per file.
//
// Reading: the encoding is detected at the first read: UTF-16 by its mark or
// the text test, UTF-8 by its mark, else as UnmarkedTextCodePage says of the
// whole file, with the file's code page (the ANSI code page by default) as
// the fallback.
// Writing: 1200 writes FF FE and UTF-16LE lines ending in CR LF; 65001 writes
// EF BB BF; other code pages write converted text without a mark; lines end
// in LF. Writes are atomic as in CTextFile.
class CStdioFile
{
public:
    enum : int { encodingUnknown = -1 };

    CStdioFile();
    ~CStdioFile();
    CStdioFile(const CStdioFile&) = delete;
    CStdioFile& operator=(const CStdioFile&) = delete;

    // False with the error in *error; nothing is reported.
    bool Open(const QString& path, unsigned openFlags, CFileException* error = nullptr);
    bool Open(const QString& path, unsigned openFlags, uint32_t codePage, CFileException* error = nullptr);
    bool IsOpen() const;

    // One line without its line end; false at the end of the file.
    bool ReadString(QString& line);
    // One line as 8-bit bytes without its line feed; after a last line that
    // ended with a line feed it gives one more, empty line before the end.
    bool ReadString(QByteArray& line);
    // Writes the text in the file's code page; in code page 1200 a line
    // feed becomes CR LF. False when the write failed.
    bool WriteString(QStringView text);

    bool LastLineHadLineEnd() const { return m_lastLineEnded; }
    uint32_t GetCodePage() const { return m_codePage; }
    // The code page detected when reading (-1 before the first read).
    int GetDetectedEncoding() const { return m_detected; }

    // False, with the error in *error, when a write or the commit failed.
    bool Close(CFileException* error = nullptr);

private:
    bool detectEncoding();
    // Whether the file from here to its end is valid UTF-8.
    bool restIsValidUtf8();
    bool readRawLine(QByteArray& line, bool& ended);

    std::unique_ptr<QIODevice> m_file;
    QString m_path;
    bool m_lastLineEnded = false;
    uint32_t m_codePage = 0; // WinApi::CodePage::Ansi
    int m_detected = encodingUnknown;
    bool m_bigEndian = false;
    bool m_writeFailed = false;
    bool m_atEndAfterLineEnd = false;
};
