/*
 * Converts between an IMG element and ImageValues. Reading takes the attributes and the inline
 * style into the values. Writing puts the size back into the style attribute. It also builds a
 * fresh IMG tag, makes a source with a refreshed query, and reads a picture's natural size from
 * disk.
 */
#include "editor/dialogs/image_values.h"

#include "editor/css/css_declaration_block.h"
#include "framework/html/html_helpers.h"

#include <QDir>
#include <QImageReader>

namespace {

const QString kStyle = QStringLiteral("style");

void appendImageAttribute(QString& html, const char* name, const QString& value)
{
    // An empty value adds no attribute, so the tag carries only what was set.
    if (!value.isEmpty())
        html += QStringLiteral(" %1=\"%2\"").arg(QLatin1String(name), value.toHtmlEscaped());
}

} // namespace

const QStringList& ImageAlignValues()
{
    // Index 0 is the empty string, which writes no alignment.
    static const QStringList values = QStringLiteral(",absbottom,absmiddle,baseline,bottom,left,middle,right,texttop,top")
                                          .split(u',');
    return values;
}

int32_t ImageAlignIndex(const QString& value)
{
    const QStringList& values = ImageAlignValues();
    // Starts at 1, so an empty or unknown value maps to 0; the match ignores case, e.g. "Middle"
    // gives 6.
    for (int32_t i = 1; i < values.size(); ++i) {
        if (values.at(i).compare(value, Qt::CaseInsensitive) == 0)
            return i;
    }
    return 0;
}

QString BuildImageTag(const ImageValues& values, const QString& src)
{
    QString html = QStringLiteral("<img src=\"%1\"").arg(src.toHtmlEscaped());
    appendImageAttribute(html, "title", values.title);
    appendImageAttribute(html, "alt", values.alt);
    // QStringList::value returns an empty string for an index out of range, so no align is written
    // then.
    appendImageAttribute(html, "align", ImageAlignValues().value(values.alignIndex));
    // Width and height are written only when the size is specified, and here they are written as
    // attributes.
    if (values.specifySize) {
        appendImageAttribute(html, "height", values.height);
        appendImageAttribute(html, "width", values.width);
    }
    appendImageAttribute(html, "border", values.border);
    appendImageAttribute(html, "hspace", values.hspace);
    appendImageAttribute(html, "vspace", values.vspace);
    return html + QStringLiteral(" />");
}

ImageValues ReadImageValues(const HtmlElement& image)
{
    ImageValues values;
    values.src = HtmlGetAttribute(image, QStringLiteral("src"), 2);
    values.title = HtmlGetAttribute(image, QStringLiteral("title"));
    values.alt = HtmlGetAttribute(image, QStringLiteral("alt"));
    values.alignIndex = ImageAlignIndex(HtmlGetAttribute(image, QStringLiteral("align")));
    const CssDeclarationBlock style(HtmlGetAttribute(image, kStyle));
    // The style's width and height take precedence over the attributes; each one falls back to its
    // attribute separately.
    values.width = style.propertyValue(QStringLiteral("width"));
    values.height = style.propertyValue(QStringLiteral("height"));
    if (values.width.isEmpty())
        values.width = HtmlGetAttribute(image, QStringLiteral("width"), 2);
    if (values.height.isEmpty())
        values.height = HtmlGetAttribute(image, QStringLiteral("height"), 2);
    // Finding either dimension turns specifySize on.
    values.specifySize = !values.width.isEmpty() || !values.height.isEmpty();
    values.border = HtmlGetAttribute(image, QStringLiteral("border"));
    values.hspace = HtmlGetAttribute(image, QStringLiteral("hspace"));
    values.vspace = HtmlGetAttribute(image, QStringLiteral("vspace"));
    return values;
}

void ApplyImageValues(HtmlElement image, const ImageValues& values)
{
    image.setAttribute(QStringLiteral("src"), values.src);
    HtmlSetOrRemoveAttribute(image, QStringLiteral("title"), values.title);
    HtmlSetOrRemoveAttribute(image, QStringLiteral("alt"), values.alt);
    HtmlSetOrRemoveAttribute(image, QStringLiteral("align"), ImageAlignValues().value(values.alignIndex));
    // The size attributes are removed every time, so afterwards the size lives only in the style.
    image.removeAttribute(QStringLiteral("height"));
    image.removeAttribute(QStringLiteral("width"));
    CssDeclarationBlock style(HtmlGetAttribute(image, kStyle));
    // When the size is not specified, empty values are passed to setProperty for both width and
    // height.
    style.setProperty(QStringLiteral("width"), values.specifySize ? values.width : QString());
    style.setProperty(QStringLiteral("height"), values.specifySize ? values.height : QString());
    // An empty style text removes the style attribute.
    HtmlSetOrRemoveAttribute(image, kStyle, style.cssText().trimmed());
    HtmlSetOrRemoveAttribute(image, QStringLiteral("border"), values.border);
    HtmlSetOrRemoveAttribute(image, QStringLiteral("hspace"), values.hspace);
    HtmlSetOrRemoveAttribute(image, QStringLiteral("vspace"), values.vspace);
}

QString RefreshedImageSource(const QString& src, uint32_t tickCount)
{
    const qsizetype query = src.lastIndexOf(u'?');
    // Any old query is cut at the last '?', then "v=" and the tick count in upper-case hex are
    // added; e.g. "a.png?v=1F" with 255 gives "a.png?v=FF".
    return QStringLiteral("%1?v=%2").arg(query >= 0 ? src.left(query) : src, QString::number(tickCount, 16).toUpper());
}

bool TakeNaturalImageSize(ImageValues& values, const QString& pageFolder)
{
    // A size already given, or an empty source, leaves the values alone and returns false.
    if (values.specifySize || values.src.isEmpty())
        return false;
    QString path = QDir::fromNativeSeparators(values.src);
    if (QDir::isRelativePath(path))
        path = QDir(pageFolder).filePath(path);
    QImageReader reader(path);
    // Some formats tell their size only once read.
    QSize size = reader.size();
    if (!size.isValid())
        size = reader.read().size();
    // An unreadable or zero-sized picture leaves the values unchanged.
    if (size.isEmpty())
        return false;
    // E.g. a 640 by 480 picture gives "640px" and "480px"; specifySize is left unchanged.
    values.width = QStringLiteral("%1px").arg(size.width());
    values.height = QStringLiteral("%1px").arg(size.height());
    return true;
}
