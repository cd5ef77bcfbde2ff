#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <cstdint>

// Windows code pages over iconv. The numbers are the Windows code-page
// identifiers that files and settings store.
namespace WinApi {

namespace CodePage {
// The ANSI code page of the system's interface language (see ansiCodePageOf).
inline constexpr uint32_t Ansi = 0;
inline constexpr uint32_t Utf16LE = 1200;
inline constexpr uint32_t Utf16BE = 1201;
inline constexpr uint32_t Utf8 = 65001;
// The DOS code page of the United States: ZIP entry names without the UTF-8 flag.
inline constexpr uint32_t OemUnitedStates = 437;
inline constexpr uint32_t Thai = 874;
inline constexpr uint32_t ShiftJis = 932;
inline constexpr uint32_t Gbk = 936;
inline constexpr uint32_t Korean = 949;
inline constexpr uint32_t Big5 = 950;
inline constexpr uint32_t CentralEurope = 1250;
inline constexpr uint32_t Cyrillic = 1251;
inline constexpr uint32_t Western = 1252;
inline constexpr uint32_t Greek = 1253;
inline constexpr uint32_t Turkish = 1254;
inline constexpr uint32_t Hebrew = 1255;
inline constexpr uint32_t Arabic = 1256;
inline constexpr uint32_t Baltic = 1257;
inline constexpr uint32_t Vietnamese = 1258;
inline constexpr uint32_t Koi8R = 20866;
inline constexpr uint32_t Latin1 = 28591;
} // namespace CodePage

// True when the code page can be converted (CodePage::Ansi included).
bool isCodePageSupported(uint32_t codePage);

// Bytes in the code page to text. Invalid or incomplete sequences become
// U+FFFD and set *ok to false; an unsupported code page gives an empty string
// and *ok false. An empty input is valid.
QString multiByteToWide(uint32_t codePage, const QByteArray& bytes, bool* ok = nullptr);

// Text to bytes in the code page. A character the code page cannot hold
// becomes '?' and sets *ok to false (so does an unpaired surrogate);
// an unsupported code page gives empty bytes and *ok false.
QByteArray wideToMultiByte(uint32_t codePage, const QString& text, bool* ok = nullptr);

// What a byte-order mark at the start of the data says.
struct ByteOrderMark {
    uint32_t codePage = 0; // CodePage::Utf8, Utf16LE or Utf16BE; 0 when there is none
    int length = 0;        // bytes the mark takes (0, 2 or 3)
    bool found() const { return length > 0; }
};

ByteOrderMark detectByteOrderMark(const QByteArray& head);

// The mark written before text in the code page; empty for code pages without one.
QByteArray byteOrderMark(uint32_t codePage);

// Decodes bytes that may start with a byte-order mark: the mark, when present,
// decides the code page and is dropped; otherwise fallbackCodePage is used.
QString decodeWithByteOrderMark(const QByteArray& bytes, uint32_t fallbackCodePage, bool* ok = nullptr);

// The system's test whether bytes are UTF-16 text: true for data starting
// with the little-endian mark FF FE, false for any other mark; without a mark,
// true for even-sized little-endian UTF-16 whose high bytes are mostly zero.
bool isTextUnicode(const QByteArray& bytes);

// The code page of a charset name as pages declare it ("utf-8",
// "windows-1250", "iso-8859-2", "shift_jis", ...), compared without regard to
// case; 0 when the name is unknown.
uint32_t codePageOfCharset(QStringView charset);

// The name a page declares for the code page ("utf-8" for 65001, "unicode"
// for 1200, "windows-1252", "iso-8859-2" for 28592, "shift_jis", ...); empty
// for a code page without a charset name.
QString charsetOfCodePage(uint32_t codePage);

// The ANSI code page that goes with a user-interface language (LANGID),
// fixed per language: 1252 for the Western languages, 1250 for Central
// European ones, 1251 for Cyrillic, 936 for Simplified Chinese, ...
// An unknown language gives 1252.
uint32_t ansiCodePageOf(uint16_t langId);

} // namespace WinApi
