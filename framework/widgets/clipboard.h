#pragma once

#include <QByteArray>
#include <QString>

class QWidget;

// Clipboard access for the lifetime of the object. Text goes on the
// clipboard as Unicode text ("text/plain"), and on request also in the ANSI
// code page ("text/plain;charset=windows-<code page>"); other data under a
// MIME type of the caller's choice.
class CClipboard
{
public:
    // Opens nothing.
    CClipboard() = default;
    // Opens the clipboard (the window is kept for symmetry with callers that
    // name their window; the clipboard is the application's).
    explicit CClipboard(QWidget* window);
    CClipboard(const CClipboard&) = delete;
    CClipboard& operator=(const CClipboard&) = delete;

    // False when there is no GUI application to own a clipboard.
    bool Open(QWidget* window = nullptr);
    bool IsOpen() const { return m_opened; }

    // The Unicode text up to its first NUL, or, without one, the ANSI text
    // converted; false when the clipboard holds no text.
    bool GetText(QString& text);
    // False for an empty text. With alsoAnsi the ANSI form is offered too.
    bool SetText(const QString& text, bool alsoAnsi = false);
    // Puts the data under the MIME type; emptyFirst drops what was there.
    bool SetData(const QString& mimeType, const QByteArray& data, bool emptyFirst);

    // The MIME type of the ANSI text form.
    static QString AnsiMimeType();

private:
    bool m_opened = false;
};

// Puts an HTML page on the clipboard: the whole text as "text/html", the
// "HTML Format" block (html_format_block.h) under that name, and with
// alsoAsText the fragment as Unicode text. Whatever was on the clipboard
// before is dropped. False when there is no clipboard.
bool CopyHtmlToClipboard(const QString& html, bool alsoAsText);
