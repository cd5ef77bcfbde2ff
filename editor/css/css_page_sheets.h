#pragma once
// The style sheets of a page in document order: each STYLE element and each
// LINK whose rel is "stylesheet" in any case. A STYLE sheet is written into
// its element; a linked sheet into its file, in the encoding it was read in,
// through the one save helper, and only when the file lies inside the
// project folder.

#include "editor/css/css_page_sheet.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

class CssPageSheets
{
public:
    struct WriteResult
    {
        QStringList failed;           // "name: reason" of each file that could not be written
        QStringList outside;          // sheets not written: a URL, or a path outside the project
        QStringList writtenAsUtf8;    // files whose text no longer fit their encoding
        bool ok() const { return failed.isEmpty() && outside.isEmpty(); }
    };

    // pagePath: the page's file, against which hrefs resolve.
    void Load(const HtmlDocument& page, const QString& pagePath);
    const std::vector<std::unique_ptr<CssPageSheet>>& sheets() const { return m_sheets; }
    // A LINK added to the page after loading: its sheet is read and goes last.
    CssPageSheet* AddLinkedSheet(const HtmlElement& link);
    // Forgets a sheet (its element is the caller's); false for one not here.
    bool RemoveSheet(const CssPageSheet* sheet);

    // Puts the text of each changed STYLE sheet into its element; true when any changed.
    bool ApplyStyleElements();
    // Writes each changed linked sheet; a written sheet counts as unchanged
    // afterwards. beforeWrite is told the path of each file about to be
    // written (inside the project), so its old content can be kept.
    WriteResult WriteLinkedSheets(const QString& projectFolder,
                                  const std::function<void(const QString& path)>& beforeWrite = {});
    // Every sheet back to its text at loading (STYLE elements included).
    void Revert();

private:
    std::unique_ptr<CssPageSheet> loadLinked(const HtmlElement& link) const;

    QUrl m_pageUrl;
    std::vector<std::unique_ptr<CssPageSheet>> m_sheets;
};
