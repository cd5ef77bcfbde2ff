/*
 * Wraps an HtmlDocument for whole-page text. It covers creation, loading text while keeping a
 * charset, reading the page back through its code page, and saving through a save file that is
 * committed only after the bytes are written.
 */
#include "framework/html/html_document_text.h"

#include "framework/core/file_exception.h"
#include "framework/core/save_file.h"
#include "platform/html/html_charset.h"
#include "platform/winapi/code_page.h"

bool HtmlCreateDocument(HtmlDocument& document)
{
    document = HtmlDocument::create();
    return !document.isNull();
}

uint32_t HtmlGetCodePage(const HtmlDocument& document)
{
    return document.codePage();
}

bool HtmlLoadFromText(HtmlDocument& document, const QString& html, const QString& baseUrl)
{
    if (document.isNull())
        return false;
    // The text is parsed as text: encoding it into the old charset first
    // would lose what that charset cannot hold.
    const QString previousCharset = document.charset();
    HtmlDocument loaded = HtmlDocument::fromText(html, baseUrl);
    if (loaded.isNull())
        return false;
    // Only the first 8192 characters are searched for a declaration; without one there, a charset
    // the old document had is carried over.
    if (HtmlCharset::declaredCharset(html.left(8192).toUtf8()).isEmpty() && !previousCharset.isEmpty())
        loaded.setCharset(previousCharset);
    // A freshly loaded page counts as unmodified; on any failure above, the handle is left
    // untouched.
    loaded.setModified(false);
    document = loaded;
    return true;
}

bool HtmlGetDocumentHtml(const HtmlDocument& document, QString& text)
{
    if (document.isNull())
        return false;
    text = WinApi::decodeWithByteOrderMark(document.toBytes(), document.codePage());
    return true;
}

QString HtmlGetSource(const HtmlDocument& document)
{
    QString text;
    HtmlGetDocumentHtml(document, text);
    return text;
}

bool HtmlSaveToFile(HtmlDocument& document, const QString& path)
{
    if (document.isNull())
        return false;
    SafeSave::SaveFile file(path);
    CFileException error;
    if (!OpenSaveFile(file, &error)) {
        ReportFileException(error);
        return false;
    }
    file.write(document.toBytes());
    if (!CommitSaveFile(file, &error)) {
        ReportFileException(error);
        return false;
    }
    // Cleared only after the commit succeeded, so a failed save leaves the document marked
    // modified.
    document.setModified(false);
    return true;
}
