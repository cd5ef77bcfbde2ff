/*
 * Loads a page off-screen into a document, reads its style sheets and, in the dependency parser,
 * lists and copies the relative files the page uses. Load must succeed first: PageFolder comes
 * from the stored path, and every walk reads the loaded document. CollectFiles reads each
 * element's src, url or href, or a known object's file parameter. It turns each one into a
 * backslashed relative path through listEntry, then adds each style sheet's background images
 * through CollectStyleSheetFiles. ParseFile copies every listed file from the page's folder to the
 * target folder, and m_skipped gathers the references it could not use.
 */
#include "framework/html/html_parser.h"

#include "framework/core/file_utilities.h"
#include "framework/core/path_containment.h"
#include "framework/html/html_document_text.h"
#include "framework/html/html_helpers.h"
#include "framework/html/html_reference.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace {

// Style sheets larger than this are not read.
constexpr qint64 kMaxStyleSheetBytes = 8 * 1024 * 1024;

// A reference as the dependency list keeps it (the decoded file path with
// backslashes), or empty when it names no relative file; a local file that
// cannot be reached goes to the skipped list as written.
QString listEntry(const QString& written, QStringList& skipped, bool rootIsPageFolder)
{
    HtmlReference reference = HtmlResolveReference(written);
    // A page's "/x" has always been read from the page's folder; a style
    // sheet's names a file whose place is not known.
    if (reference.fromRoot && !rootIsPageFolder)
        reference.kind = HtmlReferenceKind::Unusable;
    // The trimmed text is what is recorded, so " c:\x.png " and "c:\x.png" are listed once; this
    // check does not ignore case.
    if (reference.kind == HtmlReferenceKind::Unusable && !skipped.contains(written.trimmed()))
        skipped.append(written.trimmed());
    // NoFile, Url and Unusable all give an empty entry, which the callers read as nothing to add.
    if (reference.kind != HtmlReferenceKind::Relative)
        return {};
    return QString(reference.path).replace(u'/', u'\\');
}

void addOnce(QStringList& list, const QString& entry)
{
    // Case is ignored, so "IMG\A.png" is not added after "img\a.png"; the first spelling written
    // stays in the list.
    if (!list.contains(entry, Qt::CaseInsensitive))
        list.append(entry);
}

// The "url(...)" values of the background declarations of a style sheet.
QStringList backgroundImages(const QString& cssText)
{
    static const QRegularExpression kComment(QStringLiteral("/\\*.*?\\*/"),
                                             QRegularExpression::DotMatchesEverythingOption);
    // The property must open the text or follow "{", ";" or white space, so "xbackground:" does
    // not match; "background-image" does, and the value runs to the next ";" or "}".
    static const QRegularExpression kDeclaration(QStringLiteral("(?:^|[{;\\s])background(?:-image)?\\s*:\\s*([^;}]*)"),
                                                 QRegularExpression::CaseInsensitiveOption);
    // A url may be double-quoted, single-quoted or bare; bare text ends at the first ")".
    static const QRegularExpression kUrl(QStringLiteral("url\\(\\s*(\"[^\"]*\"|'[^']*'|[^)]*?)\\s*\\)"),
                                         QRegularExpression::CaseInsensitiveOption);
    QString css = cssText;
    css.remove(kComment);
    QStringList values;
    auto declarations = kDeclaration.globalMatch(css);
    while (declarations.hasNext()) {
        const QString value = declarations.next().captured(1);
        auto urls = kUrl.globalMatch(value);
        while (urls.hasNext()) {
            QString url = urls.next().captured(1).trimmed();
            // Quotes are peeled from both ends, so "url( 'a.png' )" gives a.png; "url()" gives an
            // empty value that listEntry later drops.
            while (!url.isEmpty() && (url.front() == u'"' || url.front() == u'\''))
                url.remove(0, 1);
            while (!url.isEmpty() && (url.back() == u'"' || url.back() == u'\''))
                url.chop(1);
            values.append(url);
        }
    }
    return values;
}

// Object class ids whose file lives in a parameter, with that parameter.
struct ObjectFile
{
    // Compared with the element's classid attribute, case ignored.
    const char* classId;
    // The PARAM read first for the file name.
    const char* parameter;
    // A PARAM read only when the first one is empty; nullptr means there is none.
    const char* fallback;
};

// Of these entries, only the last names a fallback parameter.
constexpr ObjectFile kObjectFiles[] = {
    {"CLSID:71FBE3A3-3245-4389-BF4A-32B976021E31", "FileName", nullptr},
    {"CLSID:1D036673-51F3-4649-BD0E-3B0A9D81E0FD", "LayoutFile", nullptr},
    {"clsid:D27CDB6E-AE6D-11cf-96B8-444553540000", "Movie", "Src"},
};

} // namespace

bool CHtmlParser::CreateDocument()
{
    return HtmlCreateDocument(m_document);
}

bool CHtmlParser::Load(const QString& pathOrUrl)
{
    // A document is created on first use. A failed load keeps the previous document and path but
    // leaves the ready state at 0.
    if (m_document.isNull() && !CreateDocument())
        return false;
    m_readyState = 0;
    QString path = pathOrUrl;
    const HtmlReference reference = HtmlResolveReference(pathOrUrl);
    // A "file:" URL becomes a local path. This test must come first because HtmlResolveReference
    // reads such a URL as Unusable, not Url. Plain paths, absolute ones too, go on as written.
    if (pathOrUrl.trimmed().startsWith(QStringLiteral("file:"), Qt::CaseInsensitive)) {
        path = QUrl(pathOrUrl).toLocalFile();
    } else if (reference.kind == HtmlReferenceKind::Url) {
        // No network and no other protocols: pages are local files.
        return false;
    }
    path.replace(u'\\', u'/');
    HtmlResult result;
    HtmlDocument loaded = HtmlDocument::load(path, &result);
    if (loaded.isNull())
        return false;
    m_document = loaded;
    // The stored path is absolute, so PageFolder does not depend on the working directory later.
    m_path = QFileInfo(path).absoluteFilePath();
    m_readyState = 4;
    return true;
}

bool CHtmlParser::SaveToFile(const QString& path)
{
    // When no path is given and nothing was loaded, m_path is empty and the save fails without
    // touching any file.
    const QString target = path.isEmpty() ? m_path : path;
    return !target.isEmpty() && HtmlSaveToFile(m_document, target);
}

QString CHtmlParser::PageFolder() const
{
    // For example "/course/page.htm" gives "/course/".
    return m_path.isEmpty() ? QString() : QFileInfo(m_path).absolutePath() + u'/';
}

QList<HtmlStyleSheet> CHtmlParser::GetStyleSheets() const
{
    QList<HtmlStyleSheet> sheets;
    const QString folder = PageFolder();
    // Elements come in document order, so STYLE and LINK sheets keep their order in the list.
    for (const HtmlElement& element : m_document.allElements()) {
        const QString tag = element.tagName();
        if (tag == u"STYLE") {
            sheets.append({QString(), element.textContent()});
            continue;
        }
        if (tag != u"LINK")
            continue;
        // rel is lower-cased and split on spaces, so "Alternate StyleSheet" counts.
        const QStringList rel = element.attributeText(QStringLiteral("rel")).toLower().split(u' ', Qt::SkipEmptyParts);
        const QString href = element.attributeText(QStringLiteral("href"));
        if (!rel.contains(QStringLiteral("stylesheet")) || href.isEmpty())
            continue;
        HtmlStyleSheet sheet{href, QString()};
        const HtmlReference reference = HtmlResolveReference(href);
        // Only a relative href is read, against the page folder. A "/x.css" is read there too,
        // because the resolved path lost its slash. ResolvePathIgnoringCase finds the file
        // whatever the case of its name, and files over kMaxStyleSheetBytes stay unread.
        if (reference.kind == HtmlReferenceKind::Relative && !folder.isEmpty()) {
            QFile file(ResolvePathIgnoringCase(QDir::cleanPath(folder + reference.path)));
            if (QFileInfo(file).isFile() && QFileInfo(file).size() <= kMaxStyleSheetBytes
                && file.open(QIODevice::ReadOnly))
                sheet.cssText = QString::fromUtf8(file.read(kMaxStyleSheetBytes));
        }
        // A sheet that could not be read is still listed, with empty text, so it adds no images.
        sheets.append(sheet);
    }
    return sheets;
}

bool CHtmlParser::Run(const QString& path)
{
    // The base accepts and ignores the path and reports success.
    Q_UNUSED(path);
    return true;
}

void CHtmlDependencyParser::CollectFiles(QStringList& list, bool withoutStyleSheets)
{
    // The skipped list only ever holds this collection's references.
    m_skipped.clear();
    for (const HtmlElement& element : Document().allElements()) {
        // Only the first non-empty attribute of src, url and href counts. An OBJECT with none of
        // them is looked up in kObjectFiles.
        QString reference = element.attributeText(QStringLiteral("src"));
        if (reference.isEmpty())
            reference = element.attributeText(QStringLiteral("url"));
        if (reference.isEmpty())
            reference = element.attributeText(QStringLiteral("href"));
        if (reference.isEmpty() && element.tagName() == u"OBJECT") {
            const QString classId = element.attributeText(QStringLiteral("classid"));
            // The loop does not stop at a match, but the class ids in the table differ, so at most
            // one entry applies.
            for (const ObjectFile& known : kObjectFiles) {
                if (classId.compare(QLatin1String(known.classId), Qt::CaseInsensitive) != 0)
                    continue;
                reference = HtmlGetObjectParam(element, QLatin1String(known.parameter));
                if (reference.isEmpty() && known.fallback)
                    reference = HtmlGetObjectParam(element, QLatin1String(known.fallback));
            }
        }
        // true: a page's "/x" is read from the page folder.
        const QString file = listEntry(reference, m_skipped, true);
        if (file.isEmpty())
            continue;
        // Linked sheets are dropped by their ".css" suffix; the images they use are then not
        // collected either.
        if (withoutStyleSheets && QFileInfo(file).suffix().compare(u"css", Qt::CaseInsensitive) == 0)
            continue;
        addOnce(list, file);
    }
    if (!withoutStyleSheets) {
        for (const HtmlStyleSheet& sheet : GetStyleSheets())
            CollectStyleSheetFiles(sheet, list);
    }
}

QString CHtmlDependencyParser::CollectStyleSheetFiles(const HtmlStyleSheet& sheet, QStringList& list)
{
    // The sheet's images are relative to the sheet's own folder.
    QString base;
    // For example href "css/site.css" gives the base "css\", so "url(img/b.png)" becomes
    // "css\img\b.png". A STYLE element has an empty href and an absolute href gives no base, so
    // their images stay relative to the page.
    const HtmlReference sheetFile = HtmlResolveReference(sheet.href);
    if (sheetFile.kind == HtmlReferenceKind::Relative) {
        const qsizetype slash = sheetFile.path.lastIndexOf(u'/');
        if (slash >= 0)
            base = sheetFile.path.left(slash + 1).replace(u'/', u'\\');
    }
    for (const QString& value : backgroundImages(sheet.cssText)) {
        // A url value that reads "none" names no file.
        if (value.compare(u"none", Qt::CaseInsensitive) == 0)
            continue;
        // false: a sheet's "/x" becomes Unusable and goes to the skipped list.
        const QString file = listEntry(value, m_skipped, false);
        if (!file.isEmpty())
            addOnce(list, base + file);
    }
    return sheet.href;
}

bool CHtmlDependencyParser::ParseFile(const QString& pagePath, const QString& targetFolder,
                                      const QString& courseRoot, const QString& targetRoot)
{
    // Cleared before the load, so a page that fails to load leaves an empty skipped list.
    m_skipped.clear();
    if (!Load(pagePath))
        return false;
    QStringList references;
    // Keeps the references that name no reachable file in m_skipped.
    CollectFiles(references, false);
    const QString pageFolder = PageFolder();
    QString target = QDir::fromNativeSeparators(targetFolder);
    target.replace(u'\\', u'/');
    for (const QString& reference : references) {
        QString relative = reference;
        relative.replace(u'\\', u'/');
        // Both paths are cleaned, so ".." steps are resolved before the containment checks;
        // "..\..\x.png" can leave courseRoot and is then skipped.
        const QString source = ResolvePathIgnoringCase(QDir::cleanPath(pageFolder + relative));
        const QString destination = QDir::cleanPath(target + u'/' + relative);
        if (!IsPathInsideFolder(source, courseRoot) || !IsPathInsideFolder(destination, targetRoot)) {
            m_skipped.append(reference);
            continue;
        }
        // Existing destinations are never overwritten. A missing source is passed over and is not
        // recorded as skipped.
        if (QFileInfo::exists(destination) || !QFileInfo(source).isFile())
            continue;
        CreateDirectoryPath(QFileInfo(destination).absolutePath());
        QFile::copy(source, destination);
    }
    return true;
}
