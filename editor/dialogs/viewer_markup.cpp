/*
 * Builds the markup that inserts picture and table viewers, and finds the layout file behind an
 * inserted table view. Both insert builders wrap an IFRAME or an OBJECT in a centred paragraph,
 * share one size style and one optional caption, and escape each value they put in an attribute.
 * EnsurePictViewPage puts the viewer page an IFRAME picture view loads in place, and
 * OpenTableViewInGridwright acts only on a layout that TableViewLayoutPath found.
 */
#include "editor/dialogs/viewer_markup.h"

#include "editor/design/element_tools.h"
#include "framework/html/page_cleanup.h"
#include "model/course/templates.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString captionHtml(const ViewerInsertValues& values, const char* lineEnd)
{
    // An empty caption adds nothing, not even an empty paragraph. lineEnd lets the table view end
    // the caption with CRLF, while the picture view keeps it on the same line as its closing tag.
    if (values.caption.isEmpty())
        return {};
    return QStringLiteral("<p class=\"ImageFooter\">") + HtmlEscape(values.caption) + QStringLiteral("</p>") +
           QLatin1String(lineEnd);
}

QString frameStyle(const ViewerInsertValues& values)
{
    // The two-argument arg fills %1 and %2 in one pass, so a width holding "%2" is not replaced a
    // second time. Escaping keeps a quote from leaving the style attribute. Width "400px" and
    // height "300px" give "width: 400px; height: 300px;".
    return QStringLiteral("width: %1; height: %2;").arg(values.width, values.height).toHtmlEscaped();
}

} // namespace

bool PageWantsViewerFrames(HtmlDocument& document)
{
    // The test is isNull, not isEmpty, so an empty answer still counts as a declared mode.
    return !HtmlGetMetaHttpEquiv(document, QStringLiteral("X-UA-Compatible"), false).isNull();
}

QString PictViewPagePath()
{
    return QStringLiteral("images/PictView.html");
}

bool EnsurePictViewPage(CTemplates& templates, const QString& pageFolder)
{
    const QString page = QDir(pageFolder).filePath(PictViewPagePath());
    // An existing viewer page ends the work before the templates are loaded at all.
    if (QFileInfo::exists(page))
        return true;
    if (!templates.IsLoaded() && !templates.Load())
        return false;
    QStringList copied;
    templates.CopyResource(QStringLiteral("PICTVIEW"), pageFolder, copied, false, false);
    // Success is judged by whether the file is there afterwards, not by what the copy reports.
    return QFileInfo::exists(page);
}

QString PictViewHtml(const ViewerInsertValues& values, const QString& id, const QString& address)
{
    QString html = QStringLiteral("<p align=\"center\">");
    if (values.iframe) {
        // The viewer page sits in the images folder, so "../" leads the address back to the page's
        // folder. Id "pv01A2" and address "pics/a.png" give src
        // "images/PictView.html?pv01A2,../pics/a.png".
        html += QStringLiteral("<iframe style=\"%1\" class=\"PictView\" src=\"%2\"></iframe>")
                    .arg(frameStyle(values),
                         (PictViewPagePath() + u'?' + id + QStringLiteral(",../") + address).toHtmlEscaped());
    } else {
        html += QStringLiteral("<OBJECT class=\"PictView\" classid=\"CLSID:71FBE3A3-3245-4389-BF4A-32B976021E31\"");
        html += QStringLiteral(" id=\"%1\"  style=\"%2\">\r\n").arg(id.toHtmlEscaped(), frameStyle(values));
        html += QStringLiteral("<PARAM NAME=\"Edit\" VALUE=\"1\">\r\n");
        html += QStringLiteral("<PARAM NAME=\"Filename\" VALUE=\"%1\">\r\n").arg(address.toHtmlEscaped());
        html += QStringLiteral("</OBJECT>\r\n");
    }
    return html + captionHtml(values, "") + QStringLiteral("</p>");
}

QString DivorIvedHtml(const ViewerInsertValues& values, const QString& id, const QString& address)
{
    QString html = QStringLiteral("<p align=\"center\">");
    if (values.iframe) {
        html += QStringLiteral("<iframe style=\"%1\" class=\"DivorIved\" src=\"%2\"></iframe>")
                    .arg(frameStyle(values), address.toHtmlEscaped());
    } else {
        html += QStringLiteral("<OBJECT class=\"DivorIved\" classid=\"clsid:1D036673-51F3-4649-BD0E-3B0A9D81E0FD\"");
        html += QStringLiteral(" id=\"%1\" style=\"%2\">\r\n").arg(id.toHtmlEscaped(), frameStyle(values));
        html += QStringLiteral("<PARAM NAME=\"LayoutFile\" VALUE=\"%1\">\r\n").arg(address.toHtmlEscaped());
        html += QStringLiteral("</OBJECT>\r\n");
    }
    return html + captionHtml(values, "\r\n") + QStringLiteral("</p>\r\n");
}

QString TableViewLayoutPath(const HtmlElement& element, const QString& pageFolder)
{
    if (element.tagName() == u"IFRAME") {
        const QString page = ElementToolFilePath(pageFolder, element.attributeText(QStringLiteral("src")));
        const QFileInfo info(page);
        // completeBaseName drops only the last suffix, so src "views/t1.html" gives
        // "views/t1.tvly" beside it. isFile rejects a folder of that name.
        const QString layout = info.path() + u'/' + info.completeBaseName() + QStringLiteral(".tvly");
        return QFileInfo(layout).isFile() ? layout : QString();
    }
    if (element.tagName() == u"OBJECT") {
        const std::optional<QString> file = element.objectParameter(QStringLiteral("LayoutFile"));
        if (!file)
            return {};
        // An absolute parameter is answered without checking that the file exists.
        if (QDir::isAbsolutePath(*file))
            return *file;
        return ElementToolFilePath(pageFolder, *file);
    }
    return {};
}

bool OpenTableViewInGridwright(const HtmlElement& element, const QString& pageFolder)
{
    const QString layout = TableViewLayoutPath(element, pageFolder);
    // The empty check comes first, so RunGridwright is never called without a layout.
    return !layout.isEmpty() && RunGridwright(layout);
}
