/*
 * Wraps the application clipboard for Unicode text, an optional ANSI copy of it and data under any
 * MIME type, and builds the HTML copy on top of these. Open only records whether a GUI application
 * exists, and GetText, SetText and SetData each call it first, so an object that opened nothing
 * still works once a clipboard is there. SetData either starts from empty data or from a copy of
 * what is on the clipboard, because setting new data always replaces the whole content.
 */
#include "framework/widgets/clipboard.h"

#include "framework/core/html_format_block.h"
#include "platform/winapi/code_page.h"
#include "platform/winapi/lang_id.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

QClipboard* clipboard()
{
    // Outside a QGuiApplication there is no clipboard, so every call that opens it fails instead
    // of touching one.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

uint32_t ansiCodePage()
{
    return WinApi::ansiCodePageOf(WinApi::systemDefaultUILanguage());
}

// Copies every format of the source into a new object, so SetData can add one format and keep the
// rest; a null source gives empty data.
QMimeData* copyOf(const QMimeData* source)
{
    auto* data = new QMimeData;
    if (source) {
        for (const QString& format : source->formats())
            data->setData(format, source->data(format));
    }
    return data;
}

} // namespace

CClipboard::CClipboard(QWidget* window)
{
    Open(window);
}

bool CClipboard::Open(QWidget* /*window*/)
{
    // Once opened the object stays open; the window argument plays no part.
    if (!m_opened)
        m_opened = clipboard() != nullptr;
    return m_opened;
}

QString CClipboard::AnsiMimeType()
{
    // With code page 1252 this gives "text/plain;charset=windows-1252".
    return QStringLiteral("text/plain;charset=windows-%1").arg(ansiCodePage());
}

bool CClipboard::GetText(QString& text)
{
    if (!Open())
        return false;
    const QMimeData* data = clipboard()->mimeData();
    if (!data)
        return false;
    // The Unicode form wins over the ANSI form when both are present.
    if (data->hasText()) {
        text = data->text();
    } else if (data->hasFormat(AnsiMimeType())) {
        text = WinApi::multiByteToWide(ansiCodePage(), data->data(AnsiMimeType()));
    } else {
        return false;
    }
    // The text ends at its first NUL, so "ab\0cd" reads as "ab".
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0)
        text.truncate(nul);
    return true;
}

bool CClipboard::SetText(const QString& text, bool alsoAnsi)
{
    if (text.isEmpty() || !Open())
        return false;
    auto* data = new QMimeData;
    data->setText(text);
    if (alsoAnsi)
        data->setData(AnsiMimeType(), WinApi::wideToMultiByte(ansiCodePage(), text));
    clipboard()->setMimeData(data);
    return true;
}

bool CClipboard::SetData(const QString& mimeType, const QByteArray& bytes, bool emptyFirst)
{
    if (mimeType.isEmpty() || !Open())
        return false;
    // Either way the clipboard's whole content is replaced; only the copy keeps the formats that
    // were there.
    QMimeData* data = emptyFirst ? new QMimeData : copyOf(clipboard()->mimeData());
    data->setData(mimeType, bytes);
    clipboard()->setMimeData(data);
    return true;
}

bool CopyHtmlToClipboard(const QString& html, bool alsoAsText)
{
    CClipboard clipboard;
    if (!clipboard.Open())
        return false;
    // Setting the text replaces the clipboard's content; without it (or for
    // an empty fragment) the first data set empties it.
    const bool emptied = alsoAsText && clipboard.SetText(HtmlFormatFragment(html));
    // The second call passes false so it keeps the "text/html" data just set.
    return clipboard.SetData(QStringLiteral("text/html"), html.toUtf8(), !emptied)
        && clipboard.SetData(QString::fromLatin1(kHtmlFormatName), BuildHtmlFormatBlock(html), false);
}
