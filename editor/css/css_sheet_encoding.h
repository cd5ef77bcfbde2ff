#pragma once
// The encoding a style-sheet file is read in, and writing it back in the
// same one: a byte-order mark, else the sheet's @charset, else valid UTF-8,
// else Windows code page 1252. Text the encoding cannot hold is written as
// UTF-8 with a byte-order mark instead.

#include <QByteArray>
#include <QString>

class CssSheetEncoding
{
public:
    enum Kind { Utf8, Utf16LittleEndian, Utf16BigEndian, Windows1252 };

    Kind kind = Utf8;
    bool byteOrderMark = false;

    static CssSheetEncoding Detect(const QByteArray& bytes);
    QString decode(const QByteArray& bytes) const;
    // The bytes of the text in this encoding; when it cannot hold the text,
    // UTF-8 with a byte-order mark and *fellBack set.
    QByteArray encode(const QString& text, bool* fellBack = nullptr) const;
};
