/*
 * Runs the HTML cleaner over the pages named by a course manifest's items. It also finds the
 * structure title for a single page by matching the path of each item against that page as a file.
 */
#include "editor/htmltools/clean_course.h"

#include "editor/htmltools/html_clean_parser.h"
#include "model/course/manifest.h"
#include "model/course/manifest_item.h"

#include <QFileInfo>

namespace {

bool cleanSameFile(const QString& first, const QString& second)
{
    const QFileInfo a(first);
    const QFileInfo b(second);
    // Existing files compare by canonical path, so different spellings of one file match;
    // otherwise only the absolute paths are compared.
    if (a.exists() && b.exists())
        return a.canonicalFilePath() == b.canonicalFilePath();
    return a.absoluteFilePath() == b.absoluteFilePath();
}

} // namespace

bool CleanCourse(const CManifest& manifest, CCleanerSettings& settings)
{
    CHtmlCleanParser parser;
    for (const XmlElement& element : manifest.SelectAllItems()) {
        const CManifestItem item(element);
        const QString path = manifest.GetItemPath(item);
        if (path.isEmpty() || !CHtmlCleanParser::IsHtmlPage(path))
            continue;
        // The shared settings carry the current item's title into CleanPage, so each pass
        // overwrites it.
        settings.m_structureTitle = item.GetTitle();
        parser.CleanPage(path, settings);
    }
    return true;
}

std::optional<QString> StructureTitleOfPage(const CManifest& manifest, const QString& pagePath)
{
    for (const XmlElement& element : manifest.SelectAllItems()) {
        const CManifestItem item(element);
        const QString path = manifest.GetItemPath(item);
        if (!path.isEmpty() && cleanSameFile(path, pagePath))
            return item.GetTitle();
    }
    return std::nullopt;
}
