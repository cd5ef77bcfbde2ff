/*
 * Loads a course page into the parser's document and applies clean-up operations to it in place,
 * with static helpers for checking page files and the placeholder prefix. CleanPage resets
 * m_bModified, loads the page through Run, runs each operation its settings switch on in a fixed
 * order, and saves only when some operation set the flag. The anonymous-namespace helpers do the
 * shared work: swapping one element for another, creating a missing head, and reading or rewriting
 * inline style declarations and size texts. The size limits, the placeholder images and the
 * PictView conversion all read sizes from attributes or inline styles through these helpers.
 */
#include "editor/htmltools/html_clean_parser.h"

#include "framework/core/path_containment.h"
#include "framework/html/html_helpers.h"
#include "framework/html/page_cleanup.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QUrl>

#include <cstdlib>
#include <limits>
#include <utility>

namespace {

const QString kPictViewClassId = QStringLiteral("CLSID:71FBE3A3-3245-4389-BF4A-32B976021E31");
const QString kFlashClassId = QStringLiteral("clsid:D27CDB6E-AE6D-11cf-96B8-444553540000");
const QString kVisualStylesMeta = QStringLiteral("MSTHEMECOMPATIBLE");

// Compares the "classid" attribute with the given id, ignoring case.
bool cleanHasClassId(const HtmlElement& object, const QString& classId)
{
    return object.attributeText(QStringLiteral("classid")).compare(classId, Qt::CaseInsensitive) == 0;
}

// Puts the new element where the old one stood and takes the old one out.
bool cleanReplaceElement(HtmlElement old, const HtmlElement& replacement)
{
    // The replacement is inserted before the old element is removed, so it takes the old element's
    // exact position. Without a parent, or when the insert fails, nothing changes and the result
    // is false.
    HtmlElement parent = old.parentNode();
    if (!parent || !parent.insertBefore(replacement, old))
        return false;
    return old.remove();
}

// The head, made when the page has none.
HtmlElement cleanEnsureHead(HtmlDocument& document)
{
    HtmlElement head = HtmlGetHead(document);
    if (head)
        return head;
    // A page without a root element gets no head, and callers then skip their insertions. A new
    // head goes before the root's first child.
    HtmlElement root = document.documentElement();
    if (!root)
        return {};
    return root.insertBefore(document.createElement(QStringLiteral("head")), root.firstChild());
}

// The declarations of an inline style, in order.
QList<std::pair<QString, QString>> cleanStyleDeclarations(const QString& style)
{
    // Splits on ";" and then at the first ":" only, so "background:url(a:b)" keeps "url(a:b)" as
    // its value. "a:b;;c" gives (a, b) and (c, empty); parts with an empty name are dropped.
    QList<std::pair<QString, QString>> declarations;
    for (const QString& part : style.split(u';')) {
        const qsizetype colon = part.indexOf(u':');
        const QString name = (colon < 0 ? part : part.left(colon)).trimmed();
        if (!name.isEmpty())
            declarations.append({name, colon < 0 ? QString() : part.mid(colon + 1).trimmed()});
    }
    return declarations;
}

std::optional<QString> cleanStyleValue(const HtmlElement& element, const QString& property)
{
    // Returns the value of the first declaration whose name matches, ignoring case. An absent
    // property gives nullopt, which differs from a declared empty value.
    for (const auto& [name, value] : cleanStyleDeclarations(element.attributeText(QStringLiteral("style")))) {
        if (name.compare(property, Qt::CaseInsensitive) == 0)
            return value;
    }
    return std::nullopt;
}

// Sets the width and height of the inline style, keeping its other
// declarations and their order.
void cleanSetStyleSize(HtmlElement element, int width, int height)
{
    QList<std::pair<QString, QString>> declarations =
        cleanStyleDeclarations(element.attributeText(QStringLiteral("style")));
    const std::pair<QString, QString> wanted[] = {{QStringLiteral("width"), QStringLiteral("%1px").arg(width)},
                                                  {QStringLiteral("height"), QStringLiteral("%1px").arg(height)}};
    // Every existing declaration with a matching name is overwritten, duplicates included, and
    // missing ones are appended at the end. With "color: red; width: 10px" and a size of 200 by
    // 100, the result is "color: red; width: 200px; height: 100px".
    for (const auto& [property, value] : wanted) {
        bool found = false;
        for (auto& declaration : declarations) {
            if (declaration.first.compare(property, Qt::CaseInsensitive) == 0) {
                declaration.second = value;
                found = true;
            }
        }
        if (!found)
            declarations.append({property, value});
    }
    QStringList parts;
    for (const auto& [name, value] : declarations)
        parts.append(name + QStringLiteral(": ") + value);
    element.setAttribute(QStringLiteral("style"), parts.join(QStringLiteral("; ")));
}

// A size as the limits read it: a decimal integer, optionally followed by
// "px"; anything else (a percentage, another unit, no number) is 0.
std::optional<int> cleanPixelSize(const QString& text)
{
    const QString trimmed = text.trimmed();
    qsizetype end = 0;
    if (end < trimmed.size() && (trimmed[end] == u'-' || trimmed[end] == u'+'))
        ++end;
    const qsizetype digitsFrom = end;
    // Only ASCII digits count, so digits from other scripts end the number as if it had none.
    while (end < trimmed.size() && trimmed[end].isDigit() && trimmed[end].unicode() < 128)
        ++end;
    if (end == digitsFrom)
        return std::nullopt;
    const QStringView rest = QStringView(trimmed).sliced(end);
    // Only "px" may follow the digits, in any case: "120px" gives 120 and "+7" gives 7, while
    // "50%", "2em" and "px" give nullopt.
    if (!rest.isEmpty() && rest.compare(u"px", Qt::CaseInsensitive) != 0)
        return std::nullopt;
    bool ok = false;
    // Digits that overflow an int make toInt fail, so an over-long number is also nullopt.
    const int value = QStringView(trimmed).left(end).toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

int cleanSizeOrZero(const QString& text)
{
    return cleanPixelSize(text).value_or(0);
}

// A width read as an unsigned number with the base its prefix gives ("0x"
// hexadecimal, "0" octal), up to the first character that is no digit; a
// negative or unreadable width is 0.
int cleanUnsignedWidth(const QString& text)
{
    const QByteArray latin = text.trimmed().toLatin1();
    if (latin.startsWith('-'))
        return 0;
    // strtoul with base 0 stops at the first character that is not a digit: "0x20" reads as 32,
    // "12abc" as 12, and "abc" as 0.
    const unsigned long value = std::strtoul(latin.constData(), nullptr, 0);
    // The cap keeps the +60 that ConvertPictViewObjects adds within the int range.
    return int(std::min<unsigned long>(value, std::numeric_limits<int>::max() - 60));
}

} // namespace

QString CHtmlCleanParser::PlaceholderPrefix()
{
    return QStringLiteral("file:///C:/DUMMY/");
}

bool CHtmlCleanParser::IsHtmlPage(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix();
    return suffix.compare(QStringLiteral("htm"), Qt::CaseInsensitive) == 0 ||
           suffix.compare(QStringLiteral("html"), Qt::CaseInsensitive) == 0;
}

bool CHtmlCleanParser::Run(const QString& path)
{
    return Load(path);
}

bool CHtmlCleanParser::CleanPage(const QString& path, const CCleanerSettings& settings)
{
    // The flag is reset before loading, so a save happens only for changes made during this call.
    m_bModified = false;
    if (!Run(path))
        return false;
    HtmlDocument& document = Document();
    if (settings.m_bChangeScriptFile)
        ReplaceScriptSource(settings.m_scriptFile);
    if (settings.m_bChangeStyleSheets)
        ReplaceStyleSheets(settings.m_styleSheets);
    if (settings.m_bSynchronizeTitles && settings.m_structureTitle && document.title() != *settings.m_structureTitle) {
        document.setTitle(*settings.m_structureTitle);
        m_bModified = true;
    }
    if (settings.m_bChangeBodyClass) {
        const HtmlElement body = document.body();
        if (body && body.className().compare(settings.m_bodyClass, Qt::CaseInsensitive) != 0) {
            HtmlSetOrRemoveAttribute(body, QStringLiteral("class"), settings.m_bodyClass);
            m_bModified = true;
        }
    }
    if (settings.m_bConvertTitleTables)
        ConvertTitleTables();
    if (settings.m_bInsertBodyScripts)
        SetBodyScripts(settings.m_onload, settings.m_onunload);
    if (settings.m_bEnableVisualStyles)
        EnableVisualStyles();
    if (settings.m_bMarkAsHtml5) {
        // The page is serialised before and after, because the flag is set only when the helper
        // actually changed the markup.
        const QString before = document.toHtml();
        HtmlSetIeEdgeMeta(document);
        if (document.toHtml() != before)
            m_bModified = true;
    }
    if (settings.m_bConvertPictView)
        ConvertPictViewObjects();
    // The file is written only when some operation changed the document; otherwise it stays
    // untouched.
    if (m_bModified)
        SaveToFile(path);
    return true;
}

void CHtmlCleanParser::ReplaceStyleSheets(const QString& styleSheets)
{
    HtmlDocument& document = Document();
    // Links without an href stay in place; only links that are actually removed set the flag.
    for (HtmlElement link : document.elementsByTag(QStringLiteral("LINK"))) {
        if (!HtmlGetAttribute(link, QStringLiteral("href")).isEmpty() && link.remove())
            m_bModified = true;
    }
    // Empty entries are skipped, so "a.css;;b.css" adds two links. When the list is empty, no head
    // is created and nothing is appended.
    const QStringList entries = styleSheets.split(u';', Qt::SkipEmptyParts);
    if (entries.isEmpty())
        return;
    HtmlElement head = cleanEnsureHead(document);
    if (!head)
        return;
    for (const QString& entry : entries) {
        HtmlElement link = document.createElement(QStringLiteral("link"));
        link.setAttribute(QStringLiteral("rel"), QStringLiteral("stylesheet"));
        link.setAttribute(QStringLiteral("href"), entry);
        if (HtmlAppendChild(head, link))
            m_bModified = true;
    }
}

void CHtmlCleanParser::ReplaceScriptSource(const QString& scriptFile)
{
    // Scripts with inline text are passed over. The first script without text gets the file, and
    // the walk stops there even if its src already matched.
    for (HtmlElement script : Document().elementsByTag(QStringLiteral("SCRIPT"))) {
        if (!script.textContent().isEmpty())
            continue;
        if (HtmlGetAttribute(script, QStringLiteral("src")) != scriptFile) {
            HtmlSetAttribute(script, QStringLiteral("src"), scriptFile);
            m_bModified = true;
        }
        return;
    }
}

void CHtmlCleanParser::ConvertTitleTables()
{
    HtmlDocument& document = Document();
    // Only the first TD of class "title", ignoring case, is considered; the walk ends after it.
    for (const HtmlElement& cell : document.allElements()) {
        if (!cell.hasTag(QStringLiteral("TD"))
            || cell.className().compare(QStringLiteral("title"), Qt::CaseInsensitive) != 0)
            continue;
        const HtmlElement table = HtmlFindAncestorByTag(cell, QStringLiteral("TABLE"));
        if (!table)
            return;
        // Built as a node, so that a title such as "a < b & c" shows as written.
        HtmlElement heading = document.createElement(QStringLiteral("h1"));
        heading.setAttribute(QStringLiteral("class"), QStringLiteral("topic"));
        // innerText is copied as text, not parsed as markup, so characters such as "<" and "&"
        // appear literally in the heading.
        heading.setInnerText(cell.innerText());
        if (cleanReplaceElement(table, heading))
            m_bModified = true;
        return;
    }
}

void CHtmlCleanParser::SetBodyScripts(const QString& onload, const QString& onunload)
{
    HtmlDocument& document = Document();
    if (HtmlElement body = document.body()) {
        const std::pair<QString, QString> events[] = {{QStringLiteral("onload"), onload},
                                                      {QStringLiteral("onunload"), onunload}};
        for (const auto& [name, text] : events) {
            // Each handler is written only when it differs, so a body that already matches leaves
            // the flag unchanged.
            if (body.attribute(name) != text) {
                HtmlSetAttribute(body, name, text);
                m_bModified = true;
            }
        }
        if (body.removeAttribute(QStringLiteral("onbeforeunload")))
            m_bModified = true;
        if (body.hasAttribute(QStringLiteral("onbeforeunload")))
            HtmlSetAttribute(body, QStringLiteral("onbeforeunload"), onunload);
    }
    // Only the first script without a src whose "for" is exactly "window" and whose "event" is
    // exactly "onload" is removed; the comparison is case-sensitive.
    for (HtmlElement script : document.elementsByTag(QStringLiteral("SCRIPT"))) {
        if (script.hasAttribute(QStringLiteral("src")) || script.attributeText(QStringLiteral("for")) != u"window"
            || script.attributeText(QStringLiteral("event")) != u"onload")
            continue;
        if (script.remove())
            m_bModified = true;
        return;
    }
}

void CHtmlCleanParser::EnableVisualStyles()
{
    HtmlDocument& document = Document();
    // When the http-equiv meta exists, only a content of "no", in any case, becomes "yes". Any
    // other content is left as it is, and no new meta is added.
    if (HtmlElement meta = HtmlGetMetaHttpEquiv(document, kVisualStylesMeta, false)) {
        if (meta.attributeText(QStringLiteral("content")).compare(QStringLiteral("no"), Qt::CaseInsensitive) == 0) {
            meta.setAttribute(QStringLiteral("content"), QStringLiteral("yes"));
            m_bModified = true;
        }
        return;
    }
    // A meta carrying the same name through "name" is removed first, so the page ends up with the
    // http-equiv form.
    HtmlRemoveMetaByName(document, kVisualStylesMeta);
    HtmlElement head = cleanEnsureHead(document);
    if (!head)
        return;
    HtmlElement meta = document.createElement(QStringLiteral("meta"));
    meta.setAttribute(QStringLiteral("http-equiv"), kVisualStylesMeta);
    meta.setAttribute(QStringLiteral("content"), QStringLiteral("yes"));
    if (HtmlAppendChild(head, meta))
        m_bModified = true;
}

void CHtmlCleanParser::ConvertPictViewObjects()
{
    HtmlDocument& document = Document();
    // The list is taken before the walk; replaced objects drop out of the
    // tree and the walk goes on with the next one.
    for (const HtmlElement& object : document.elementsByTag(QStringLiteral("OBJECT"))) {
        // Objects already detached from the tree are skipped. The class id must match, and the
        // "Edit" param must read as true.
        if (!object.isAttached() || !cleanHasClassId(object, kPictViewClassId)
            || !HtmlGetObjectParamBool(object, QStringLiteral("Edit")))
            continue;
        const QString heightText = object.attributeText(QStringLiteral("height"));
        const std::optional<int> height = cleanPixelSize(heightText);
        // For example, a width of "0x20" gives 32 + 60 = 92, while "-5" or "auto" gives 0 + 60 =
        // 60.
        const int width = cleanUnsignedWidth(object.attributeText(QStringLiteral("width"))) + 60;
        HtmlElement frame = document.createElement(QStringLiteral("iframe"));
        frame.setAttribute(QStringLiteral("class"), QStringLiteral("PictView"));
        // The frame's query passes the object's id and its "Type" param, with the fixed
        // "PictView.svg" between them.
        frame.setAttribute(QStringLiteral("src"), QStringLiteral("images/PictView.html?%1,PictView.svg,%2")
                                                      .arg(object.id(), HtmlGetObjectParam(object, QStringLiteral("Type"))));
        frame.setAttribute(QStringLiteral("style"),
                           QStringLiteral("width:%1px; height:%2")
                               .arg(width)
                               .arg(height ? QStringLiteral("%1px").arg(*height) : heightText.trimmed()));
        if (cleanReplaceElement(object, frame))
            m_bModified = true;
    }
}

bool CHtmlCleanParser::ReplaceWithPlaceholderImage(HtmlElement element, const QString& movie,
                                                   const QString& outputFolder)
{
    if (movie.isEmpty() || outputFolder.isEmpty())
        return false;
    const QString folder = QDir::cleanPath(outputFolder);
    // Backslashes in the movie path become slashes, and the joined path is cleaned, so "..\x.swf"
    // resolves outside the folder and is rejected below.
    const QString moviePath = QDir::cleanPath(folder + u'/' + QString(movie).replace(u'\\', u'/'));
    // Only images inside the output folder can stand in for a movie.
    if (!IsPathInsideFolder(moviePath, folder))
        return false;
    const QFileInfo movieInfo(moviePath);
    // The stem drops only the last suffix: ".../clips/intro.swf" gives ".../clips/intro", which is
    // then tried with jpeg, jpg, png, gif and bmp in that order.
    const QString stem = movieInfo.suffix().isEmpty()
                             ? moviePath
                             : moviePath.left(moviePath.size() - movieInfo.suffix().size() - 1);
    for (const char* extension : {"jpeg", "jpg", "png", "gif", "bmp"}) {
        const QString candidate = ResolvePathIgnoringCase(stem + u'.' + QLatin1StringView(extension));
        // A candidate is accepted only when it is an existing file that also lies inside the
        // output folder after case-insensitive resolution.
        if (!QFileInfo(candidate).isFile() || !IsPathInsideFolder(candidate, folder))
            continue;
        // The page parser may have put what follows an unclosed EMBED inside
        // it; that content belongs after the placeholder, not with the movie.
        if (element.hasTag(QStringLiteral("EMBED"))) {
            HtmlElement parent = element.parentNode();
            const HtmlElement following = element.nextSibling();
            for (const HtmlElement& child : element.childNodes())
                parent.insertBefore(child, following);
        }
        HtmlElement image = Document().createElement(QStringLiteral("img"));
        // The src is the prefix plus the candidate's path relative to the folder. For example,
        // "/out/clips/intro.png" under "/out" becomes the prefix followed by "clips/intro.png".
        image.setAttribute(QStringLiteral("src"), PlaceholderPrefix() + QDir(folder).relativeFilePath(candidate));
        // Width and height are copied as text, so missing ones become empty attributes.
        image.setAttribute(QStringLiteral("width"), element.attributeText(QStringLiteral("width")));
        image.setAttribute(QStringLiteral("height"), element.attributeText(QStringLiteral("height")));
        if (!cleanReplaceElement(element, image))
            return false;
        m_bModified = true;
        return true;
    }
    return false;
}

void CHtmlCleanParser::ReplaceFlashObjects(const QString& outputFolder)
{
    for (const HtmlElement& object : Document().elementsByTag(QStringLiteral("OBJECT"))) {
        if (!object.isAttached() || !cleanHasClassId(object, kFlashClassId))
            continue;
        // The "Movie" param is used first and "Src" as a fallback. When both are empty,
        // ReplaceWithPlaceholderImage returns false without touching the object.
        QString movie = HtmlGetObjectParam(object, QStringLiteral("Movie"));
        if (movie.isEmpty())
            movie = HtmlGetObjectParam(object, QStringLiteral("Src"));
        ReplaceWithPlaceholderImage(object, movie, outputFolder);
    }
}

void CHtmlCleanParser::ReplaceFlashEmbeds(const QString& outputFolder)
{
    for (const HtmlElement& embed : Document().elementsByTag(QStringLiteral("EMBED"))) {
        // Embeds moved or removed by an earlier replacement are no longer attached and are
        // skipped.
        if (embed.isAttached())
            ReplaceWithPlaceholderImage(embed, embed.attributeText(QStringLiteral("src")), outputFolder);
    }
}

bool CHtmlCleanParser::LimitSize(HtmlElement element, int maxWidth, int maxHeight)
{
    // A size in the inline style takes precedence over the attribute of the same name, even when
    // it is not readable as pixels.
    const QString widthText =
        cleanStyleValue(element, QStringLiteral("width")).value_or(element.attributeText(QStringLiteral("width")));
    const QString heightText =
        cleanStyleValue(element, QStringLiteral("height")).value_or(element.attributeText(QStringLiteral("height")));
    double width = cleanSizeOrZero(widthText);
    double height = cleanSizeOrZero(heightText);
    // When either size is unreadable, both sizes come from the image file. This applies only to an
    // IMG with a src on a page that has a path; objects and embeds are left unchanged.
    if (width == 0 || height == 0) {
        const QString source = element.attributeText(QStringLiteral("src"));
        if (!element.hasTag(QStringLiteral("IMG")) || source.isEmpty() || Path().isEmpty())
            return false;
        // The src is resolved against the page's own file URL, with backslashes turned into
        // slashes, and only local results are read.
        const QUrl href = QUrl::fromLocalFile(Path()).resolved(QUrl(QString(source).replace(u'\\', u'/')));
        if (!href.isLocalFile())
            return false;
        const QSize size = QImageReader(href.toLocalFile()).size();
        if (!size.isValid() || size.isEmpty())
            return false;
        width = size.width();
        height = size.height();
    }
    // Only a size the limits change is written; a size taken from the file
    // that fits stays as the page gives it.
    bool changed = false;
    // Width is scaled first and height second, rounding each time. With 800 by 600 and limits of
    // 400 by 250, the first step gives 400 by 300 and the second gives 333 by 250.
    if (width > maxWidth && width > 0) {
        height = int(height * maxWidth / width + 0.5);
        width = maxWidth;
        changed = true;
    }
    if (height > maxHeight && height > 0) {
        width = int(width * maxHeight / height + 0.5);
        height = maxHeight;
        changed = true;
    }
    if (!changed)
        return false;
    // The attributes are dropped so that only the inline style carries the new size; its other
    // declarations are kept.
    element.removeAttribute(QStringLiteral("width"));
    element.removeAttribute(QStringLiteral("height"));
    cleanSetStyleSize(element, int(width), int(height));
    m_bModified = true;
    return true;
}

void CHtmlCleanParser::LimitImageSize(int maxWidth, int maxHeight)
{
    for (const HtmlElement& image : Document().elementsByTag(QStringLiteral("IMG")))
        LimitSize(image, maxWidth, maxHeight);
}

void CHtmlCleanParser::LimitObjectSize(int maxWidth, int maxHeight)
{
    // Objects are limited first, then embeds.
    for (const char* tag : {"OBJECT", "EMBED"}) {
        for (const HtmlElement& element : Document().elementsByTag(QString::fromLatin1(tag)))
            LimitSize(element, maxWidth, maxHeight);
    }
}
