#include "framework/html/html_parser.h"

#include "framework/core/file_utilities.h"
#include "framework/core/path_containment.h"
#include "framework/html/html_document_text.h"
#include "framework/html/html_helpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace {

// Style sheets larger than this are not read.
constexpr qint64 kMaxStyleSheetBytes = 8 * 1024 * 1024;

// A URL scheme of two or more letters ("http:", "mailto:"); "c:" is a drive.
QString urlScheme(const QString& text)
{
    static const QRegularExpression kScheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.\\-]+):"));
    const QRegularExpressionMatch match = kScheme.match(text);
    return match.hasMatch() ? match.captured(1).toLower() : QString();
}

bool isAbsoluteReference(const QString& reference)
{
    if (reference.startsWith(u'\\') || reference.startsWith(u'/'))
        return true;
    return reference.size() >= 2 && reference.at(1) == u':' && reference.at(0).isLetter();
}

// A page reference as the dependency list keeps it, or empty when it is no
// relative file reference.
QString normaliseReference(QString reference)
{
    reference = reference.trimmed();
    if (reference.isEmpty() || reference.startsWith(u'#'))
        return {};
    if (reference.startsWith(u'/'))
        reference.remove(0, 1);
    reference.replace(u'/', u'\\');
    if (!urlScheme(reference).isEmpty() || isAbsoluteReference(reference))
        return {};
    return reference;
}

void addOnce(QStringList& list, const QString& entry)
{
    if (!list.contains(entry, Qt::CaseInsensitive))
        list.append(entry);
}

// The "url(...)" values of the background declarations of a style sheet.
QStringList backgroundImages(const QString& cssText)
{
    static const QRegularExpression kComment(QStringLiteral("/\\*.*?\\*/"),
                                             QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression kDeclaration(QStringLiteral("(?:^|[{;\\s])background(?:-image)?\\s*:\\s*([^;}]*)"),
                                                 QRegularExpression::CaseInsensitiveOption);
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
    const char* classId;
    const char* parameter;
    const char* fallback;
};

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
    if (m_document.isNull() && !CreateDocument())
        return false;
    m_readyState = 0;
    QString path = pathOrUrl;
    const QString scheme = urlScheme(pathOrUrl);
    if (scheme == u"file") {
        path = QUrl(pathOrUrl).toLocalFile();
    } else if (!scheme.isEmpty()) {
        // No network and no other protocols: pages are local files.
        return false;
    }
    path.replace(u'\\', u'/');
    HtmlResult result;
    HtmlDocument loaded = HtmlDocument::load(path, &result);
    if (loaded.isNull())
        return false;
    m_document = loaded;
    m_path = QFileInfo(path).absoluteFilePath();
    m_readyState = 4;
    return true;
}

bool CHtmlParser::SaveToFile(const QString& path)
{
    const QString target = path.isEmpty() ? m_path : path;
    return !target.isEmpty() && HtmlSaveToFile(m_document, target);
}

QString CHtmlParser::PageFolder() const
{
    return m_path.isEmpty() ? QString() : QFileInfo(m_path).absolutePath() + u'/';
}

QList<HtmlStyleSheet> CHtmlParser::GetStyleSheets() const
{
    QList<HtmlStyleSheet> sheets;
    const QString folder = PageFolder();
    for (const HtmlElement& element : m_document.allElements()) {
        const QString tag = element.tagName();
        if (tag == u"STYLE") {
            sheets.append({QString(), element.textContent()});
            continue;
        }
        if (tag != u"LINK")
            continue;
        const QStringList rel = element.attributeText(QStringLiteral("rel")).toLower().split(u' ', Qt::SkipEmptyParts);
        const QString href = element.attributeText(QStringLiteral("href"));
        if (!rel.contains(QStringLiteral("stylesheet")) || href.isEmpty())
            continue;
        HtmlStyleSheet sheet{href, QString()};
        const QString reference = normaliseReference(href);
        if (!reference.isEmpty() && !folder.isEmpty()) {
            QString relative = reference;
            relative.replace(u'\\', u'/');
            QFile file(ResolvePathIgnoringCase(QDir::cleanPath(folder + relative)));
            if (QFileInfo(file).isFile() && QFileInfo(file).size() <= kMaxStyleSheetBytes
                && file.open(QIODevice::ReadOnly))
                sheet.cssText = QString::fromUtf8(file.read(kMaxStyleSheetBytes));
        }
        sheets.append(sheet);
    }
    return sheets;
}

bool CHtmlParser::Run(const QString& path)
{
    Q_UNUSED(path);
    return true;
}

void CHtmlDependencyParser::CollectFiles(QStringList& list, bool withoutStyleSheets)
{
    for (const HtmlElement& element : Document().allElements()) {
        QString reference = element.attributeText(QStringLiteral("src"));
        if (reference.isEmpty())
            reference = element.attributeText(QStringLiteral("url"));
        if (reference.isEmpty())
            reference = element.attributeText(QStringLiteral("href"));
        if (reference.isEmpty() && element.tagName() == u"OBJECT") {
            const QString classId = element.attributeText(QStringLiteral("classid"));
            for (const ObjectFile& known : kObjectFiles) {
                if (classId.compare(QLatin1String(known.classId), Qt::CaseInsensitive) != 0)
                    continue;
                reference = HtmlGetObjectParam(element, QLatin1String(known.parameter));
                if (reference.isEmpty() && known.fallback)
                    reference = HtmlGetObjectParam(element, QLatin1String(known.fallback));
            }
        }
        reference = normaliseReference(reference);
        if (reference.isEmpty())
            continue;
        if (withoutStyleSheets && QFileInfo(reference).suffix().compare(u"css", Qt::CaseInsensitive) == 0)
            continue;
        addOnce(list, reference);
    }
    if (!withoutStyleSheets) {
        for (const HtmlStyleSheet& sheet : GetStyleSheets())
            CollectStyleSheetFiles(sheet, list);
    }
}

QString CHtmlDependencyParser::CollectStyleSheetFiles(const HtmlStyleSheet& sheet, QStringList& list)
{
    QString base;
    if (!sheet.href.isEmpty()) {
        QString href = sheet.href;
        href.replace(u'/', u'\\');
        const qsizetype slash = href.lastIndexOf(u'\\');
        if (slash >= 0)
            base = href.left(slash + 1);
    }
    for (const QString& value : backgroundImages(sheet.cssText)) {
        if (value.isEmpty() || value.compare(u"none", Qt::CaseInsensitive) == 0)
            continue;
        // The same checks as for page references: relative files only.
        QString joined = base + value;
        joined.replace(u'/', u'\\');
        if (value.startsWith(u'#') || !urlScheme(value).isEmpty() || isAbsoluteReference(value)
            || !urlScheme(joined).isEmpty() || isAbsoluteReference(joined))
            continue;
        addOnce(list, joined);
    }
    return sheet.href;
}

bool CHtmlDependencyParser::ParseFile(const QString& pagePath, const QString& targetFolder,
                                      const QString& courseRoot, const QString& targetRoot)
{
    m_skipped.clear();
    if (!Load(pagePath))
        return false;
    QStringList references;
    CollectFiles(references, false);
    const QString pageFolder = PageFolder();
    QString target = QDir::fromNativeSeparators(targetFolder);
    target.replace(u'\\', u'/');
    for (const QString& reference : references) {
        QString relative = reference;
        relative.replace(u'\\', u'/');
        const QString source = ResolvePathIgnoringCase(QDir::cleanPath(pageFolder + relative));
        const QString destination = QDir::cleanPath(target + u'/' + relative);
        if (!IsPathInsideFolder(source, courseRoot) || !IsPathInsideFolder(destination, targetRoot)) {
            m_skipped.append(reference);
            continue;
        }
        if (QFileInfo::exists(destination) || !QFileInfo(source).isFile())
            continue;
        CreateDirectoryPath(QFileInfo(destination).absolutePath());
        QFile::copy(source, destination);
    }
    return true;
}
