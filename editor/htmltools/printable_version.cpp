/*
 * Builds the printable book from the manifest's default items. Each item is either loaded by
 * CHtmlCleanParser, cleaned according to the settings and added as its body HTML, or added as an
 * external reference, each framed by fragments of the bookmaker element. The joined text is
 * written to the output file. When a table of contents is asked for, that file is parsed again,
 * the contents are built from its headings and put in place of the anchor element, and the file is
 * saved once more.
 */
#include "editor/htmltools/printable_version.h"

#include "editor/htmltools/html_clean_parser.h"
#include "editor/htmltools/toc_format.h"
#include "framework/core/text_file.h"
#include "framework/html/html_helpers.h"
#include "framework/html/page_cleanup.h"
#include "framework/xml/xml_helpers.h"
#include "model/course/manifest.h"
#include "model/course/manifest_item.h"
#include "model/course/project_info.h"

#include <QDir>
#include <QFileInfo>

#include <limits>

namespace {

const QString kTocAnchor = QStringLiteral("MyTOC");

// A fragment below an element of the templates document; empty when the
// element is missing.
QString bookFragment(const XmlElement& parent, const QString& path)
{
    if (parent.isNull())
        return {};
    const XmlNode node = XmlSelectSingleNode(parent, path);
    return node.isNull() ? QString() : XmlGetText(node);
}

bool bookIs(const QString& value, const QString& wanted)
{
    return value.compare(wanted, Qt::CaseInsensitive) == 0;
}

// Each enabled setting removes or replaces one kind of element in the parsed page before its body
// is copied into the book.
void bookCleanPage(CHtmlCleanParser& parser, const CBookMakerSettings& settings)
{
    HtmlDocument& document = parser.Document();
    if (settings.m_bRemoveScripts)
        HtmlRemoveCollection(document.elementsByTag(QStringLiteral("script")));
    if (settings.m_bRemoveButtons)
        HtmlRemoveButtons(document);
    if (settings.m_bRemoveDivs)
        HtmlRemoveByClassName(document, QStringLiteral("div"), settings.m_divClasses);
    if (settings.m_bRemoveIframes) {
        HtmlRemoveByClassName(document, QStringLiteral("iframe"), settings.m_iframeClasses);
        HtmlRemoveClassName(document, QStringLiteral("img"), QStringLiteral("print"));
    }
    if (settings.m_bRemoveImageMaps)
        HtmlRemoveCollection(document.elementsByTag(QStringLiteral("map")));
    if (settings.m_bReplaceFlash) {
        parser.ReplaceFlashObjects(settings.m_outputFolder);
        parser.ReplaceFlashEmbeds(settings.m_outputFolder);
    }
    if (settings.m_bLimitWidth) {
        // Only the width is bounded; the largest int stands for no height limit.
        constexpr int noHeightLimit = std::numeric_limits<int>::max();
        parser.LimitImageSize(settings.m_maxWidth, noHeightLimit);
        parser.LimitObjectSize(settings.m_maxWidth, noHeightLimit);
    }
}

bool bookWriteFile(const QString& path, const QString& text, QString* error)
{
    CTextFile file;
    CFileException exception;
    // Close runs even after a failed write, and the result is true only when open, write and close
    // all succeed; 65001 is the UTF-8 code page.
    bool written = file.Open(path, FileMode::modeCreate | FileMode::modeWrite, &exception);
    if (written) {
        written = file.WriteWithBom(text, 65001);
        written = file.Close(&exception) && written;
    }
    if (!written && error)
        *error = exception.GetErrorMessage();
    return written;
}

} // namespace

QString CBookMakerSettings::OutputPath() const
{
    QString name = m_fileName;
    // ".html" is added only when the name has no suffix: "course" becomes "course.html", while
    // "my.book" stays as it is.
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".html");
    return QDir(m_outputFolder).filePath(name);
}

CBookMakerSettings& BookMakerSettings()
{
    // One instance, made on first use and shared by every caller.
    static CBookMakerSettings settings;
    return settings;
}

bool BuildPrintableVersion(const CManifest& manifest, const CBookMakerSettings& settings, const XmlElement& bookmaker,
                           QString* error, QString* notice)
{
    CProjectInfo project;
    project.Load(manifest);

    CHtmlCleanParser parser;
    // The book starts with the "pre" fragment, its %%TITLE%% replaced by the escaped course title.
    QString text = bookFragment(bookmaker, QStringLiteral("pre"));
    text.replace(QStringLiteral("%%TITLE%%"), HtmlEscape(project.m_title));
    bool firstHtmlLoaded = false;

    const std::vector<XmlElement> items = manifest.SelectDefaultItems();
    for (size_t i = 0; i < items.size(); ++i) {
        const CManifestItem item(items[i]);
        const QString path = manifest.GetItemPath(item);
        if (path.isEmpty())
            continue;
        // A non-HTML resource gets no content, only the "external" fragment between page/pre and
        // page/post, with %%FILE%% set to its escaped href.
        if (!CHtmlCleanParser::IsHtmlPage(path)) {
            const QString href = EscapeMarkupText(item.GetResourceHref());
            text += bookFragment(bookmaker, QStringLiteral("page/pre")).replace(QStringLiteral("%%FILE%%"), href);
            text += bookFragment(bookmaker, QStringLiteral("external")).replace(QStringLiteral("%%FILE%%"), href);
            text += bookFragment(bookmaker, QStringLiteral("page/post"));
            continue;
        }
        if (!parser.Run(path))
            continue;
        if (!firstHtmlLoaded) {
            // The first page's head serves the whole document.
            firstHtmlLoaded = true;
            parser.Document().setTitle(project.m_title);
            const HtmlElement head = HtmlGetHead(parser.Document());
            text = (head ? head.outerHtml() : QString()) + QStringLiteral("<body onload=\"ScoPreparePrint();\">");
        }
        bookCleanPage(parser, settings);
        // The item at index 0 uses the titlepage fragments and every later one the page fragments.
        // %%FILE%% becomes the file name without its last suffix, so "intro.part.html" gives
        // "intro.part".
        const QString part = i == 0 ? QStringLiteral("titlepage") : QStringLiteral("page");
        if (const HtmlElement body = parser.Document().body()) {
            text += bookFragment(bookmaker, part + QStringLiteral("/pre"))
                        .replace(QStringLiteral("%%FILE%%"), EscapeMarkupText(QFileInfo(path).completeBaseName()));
            text += body.innerHtml().remove(CHtmlCleanParser::PlaceholderPrefix());
            text += bookFragment(bookmaker, part + QStringLiteral("/post"));
        }
        if (i == 0 && settings.m_bTableOfContents)
            text += bookFragment(bookmaker, QStringLiteral("tocpage"));
    }
    text += bookFragment(bookmaker, QStringLiteral("post"));

    const QString outputPath = settings.OutputPath();
    if (!bookWriteFile(outputPath, text, error))
        return false;

    // Everything below only adds to a file already written, so each outcome from here on returns
    // true, at most with a notice.
    if (!settings.m_bTableOfContents)
        return true;
    const XmlNode tocentry = bookmaker.isNull() ? XmlNode() : XmlSelectSingleNode(bookmaker, QStringLiteral("tocentry"));
    if (tocentry.isNull() || !parser.Run(outputPath))
        return true;
    const HtmlElement anchor = FindElement(parser.Document(), kTocAnchor);
    if (!anchor)
        return true;
    QString why;
    const QString contents = BuildTableOfContents(parser.Document(), tocentry, &why);
    if (!why.isEmpty()) {
        if (notice)
            *notice = why;
        return true;
    }
    // The anchor element is replaced by the contents; a failed save leaves the written file
    // without them and only sets the notice.
    HtmlSetOuterHtml(anchor, contents);
    if (!parser.SaveToFile(outputPath) && notice)
        *notice = QStringLiteral("The table of contents could not be saved to %1").arg(outputPath);
    return true;
}

QString BuildTableOfContents(const HtmlDocument& document, const XmlElement& tocentry, QString* error)
{
    const QString format = bookFragment(tocentry, QStringLiteral("format"));
    QString why;
    const std::optional<CTocFormat> line = CTocFormat::Parse(format, &why);
    if (!line) {
        if (error)
            *error = QStringLiteral("The table of contents format \"%1\" is refused: %2").arg(format, why);
        return {};
    }
    QString result = bookFragment(tocentry, QStringLiteral("pre"));
    // page counts Topic headings and PageBreak elements in document order. For an H1 Topic, then a
    // PageBreak div, then a second H1 Topic, the two entries get pages 1 and 3.
    int page = 0;
    for (const HtmlElement& element : document.allElements()) {
        const HtmlElement parent = element.parentElement();
        if (!parent)
            continue;
        bool topic = false;
        if (element.hasTag(QStringLiteral("H1"))) {
            const bool inTitle = parent.hasTag(QStringLiteral("DIV")) &&
                                 (bookIs(parent.className(), QStringLiteral("PageTitle")) ||
                                  bookIs(parent.id(), QStringLiteral("PAGE_TOC")));
            // An H1 inside a PageTitle div or the PAGE_TOC div, or one whose class is not exactly
            // Topic (in any case), neither counts a page nor enters the contents.
            if (inTitle || !bookIs(element.className(), QStringLiteral("Topic")))
                continue;
            ++page;
            topic = true;
        }
        if (bookIs(element.className(), QStringLiteral("PageBreak")))
            ++page;
        if (!topic)
            continue;
        const QString heading = element.innerText().trimmed();
        const HtmlElement grandParent = parent.parentElement();
        // An entry needs heading text and a heading placed directly in BODY or in a DIV directly
        // in BODY; other Topic headings still advance the page count.
        const bool placed = parent.hasTag(QStringLiteral("BODY")) ||
                            (parent.hasTag(QStringLiteral("DIV")) && grandParent &&
                             grandParent.hasTag(QStringLiteral("BODY")));
        if (!heading.isEmpty() && placed)
            result += line->Fill({1, heading, parent.id(), page});
    }
    result += bookFragment(tocentry, QStringLiteral("post"));
    return result;
}
