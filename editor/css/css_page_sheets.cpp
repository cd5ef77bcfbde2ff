/*
 * Keeps a page's sheets in document order, each owned through a unique pointer, and carries edits
 * back out. Load builds one entry per STYLE element and per stylesheet LINK, and loadLinked
 * resolves and reads a linked file against the page URL that the last Load set. ApplyStyleElements
 * and WriteLinkedSheets push each changed sheet's text into its element or its file. Revert resets
 * every sheet to its originalText and then reapplies the STYLE elements.
 */
#include "editor/css/css_page_sheets.h"

#include "platform/files/path_containment.h"
#include "platform/save/safe_save.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// Sheets past this size are not read: no page holds one.
constexpr qint64 kMaxSheetBytes = 64 * 1024 * 1024;

} // namespace

void CssPageSheets::Load(const HtmlDocument& page, const QString& pagePath)
{
    // Clearing destroys every earlier sheet, so pointers taken from sheets() or AddLinkedSheet
    // before a reload no longer point to live sheets.
    m_sheets.clear();
    // An absolute file URL, so that a relative href such as "css/a.css" resolves against the
    // page's own folder.
    m_pageUrl = QUrl::fromLocalFile(QFileInfo(pagePath).absoluteFilePath());
    for (const HtmlElement& element : page.allElements()) {
        const QString tag = element.tagName();
        if (tag == u"STYLE") {
            auto sheet = std::make_unique<CssPageSheet>();
            sheet->kind = CssPageSheet::StyleElement;
            sheet->element = element;
            sheet->originalText = element.textContent();
            sheet->sheet.setCssText(sheet->originalText);
            m_sheets.push_back(std::move(sheet));
            continue;
        }
        // Only a rel that is exactly "stylesheet" after trimming counts, so a rel of "alternate
        // stylesheet" gives no sheet.
        if (tag == u"LINK" && element.attributeText(QStringLiteral("rel")).trimmed().compare(u"stylesheet", Qt::CaseInsensitive) == 0)
            m_sheets.push_back(loadLinked(element));
    }
}

std::unique_ptr<CssPageSheet> CssPageSheets::loadLinked(const HtmlElement& link) const
{
    auto sheet = std::make_unique<CssPageSheet>();
    sheet->kind = CssPageSheet::LinkedFile;
    sheet->element = link;
    sheet->href = link.attributeText(QStringLiteral("href")).trimmed();
    // An absolute href replaces the page URL entirely, and a relative one resolves against it:
    // "../s.css" from /p/q/page.htm gives /p/s.css.
    sheet->url = m_pageUrl.resolved(QUrl(sheet->href));
    if (sheet->url.isLocalFile())
        sheet->path = QFileInfo(sheet->url.toLocalFile()).absoluteFilePath(); // percent-escapes decoded
    // A file that is missing, is not a regular file, is too large or will not open leaves readable
    // false and originalText empty.
    if (!sheet->path.isEmpty()) {
        QFile file(sheet->path);
        if (QFileInfo(file).isFile() && file.size() <= kMaxSheetBytes && file.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = file.readAll();
            sheet->readable = true;
            sheet->encoding = CssSheetEncoding::Detect(bytes);
            sheet->originalText = sheet->encoding.decode(bytes);
        }
    }
    // This also runs for unreadable sheets, giving them an empty sheet whose text equals
    // originalText, so changed() stays false until an edit.
    sheet->sheet.setCssText(sheet->originalText);
    return sheet;
}

CssPageSheet* CssPageSheets::AddLinkedSheet(const HtmlElement& link)
{
    m_sheets.push_back(loadLinked(link));
    return m_sheets.back().get();
}

bool CssPageSheets::RemoveSheet(const CssPageSheet* sheet)
{
    // Sheets are matched by pointer identity, not by content.
    const auto found = std::find_if(m_sheets.begin(), m_sheets.end(), [sheet](const auto& own) { return own.get() == sheet; });
    if (found == m_sheets.end())
        return false;
    m_sheets.erase(found);
    return true;
}

bool CssPageSheets::ApplyStyleElements()
{
    bool any = false;
    for (const auto& sheet : m_sheets) {
        if (sheet->kind != CssPageSheet::StyleElement)
            continue;
        const QString text = sheet->sheet.cssText();
        // Elements that already hold the text are skipped, so the result reports only real changes
        // to the page.
        if (sheet->element.textContent() == text)
            continue;
        sheet->element.setInnerText(text);
        any = true;
    }
    return any;
}

CssPageSheets::WriteResult CssPageSheets::WriteLinkedSheets(const QString& projectFolder,
                                                            const std::function<void(const QString&)>& beforeWrite)
{
    WriteResult result;
    for (const auto& sheet : m_sheets) {
        if (sheet->kind != CssPageSheet::LinkedFile || !sheet->changed())
            continue;
        // A remote URL has no path. It and a file outside the project are both listed in outside
        // and left unwritten.
        if (sheet->path.isEmpty() || !IsPathInsideFolder(sheet->path, projectFolder)) {
            result.outside << (sheet->path.isEmpty() ? sheet->url.toDisplayString() : sheet->path);
            continue;
        }
        bool fellBack = false;
        const QString text = sheet->sheet.cssText();
        // fellBack is set when the encoding cannot hold the text and the bytes came out as UTF-8
        // with a mark.
        const QByteArray bytes = sheet->encoding.encode(text, &fellBack);
        // The hook runs before the save is attempted, so it is called even for a file whose save
        // then fails.
        if (beforeWrite)
            beforeWrite(sheet->path);
        const SafeSave::Error error = SafeSave::SaveBytes(sheet->path, bytes);
        // A failed sheet keeps its originalText, so it still counts as changed and is tried again
        // on the next call.
        if (error.failed()) {
            result.failed << QFileInfo(sheet->path).fileName() + QStringLiteral(": ") + error.text();
            continue;
        }
        // The file now holds UTF-8 with a mark, so the sheet takes that encoding and later writes
        // do not fall back again.
        if (fellBack) {
            result.writtenAsUtf8 << QFileInfo(sheet->path).fileName();
            sheet->encoding = CssSheetEncoding{CssSheetEncoding::Utf8, true};
        }
        // originalText takes the written text, so changed() turns false and Revert now returns to
        // this text rather than the text at loading.
        sheet->originalText = text;
        sheet->readable = true;
    }
    return result;
}

void CssPageSheets::Revert()
{
    for (const auto& sheet : m_sheets)
        sheet->sheet.setCssText(sheet->originalText);
    // Pushes the restored text into each STYLE element; linked files are not rewritten here.
    ApplyStyleElements();
}
