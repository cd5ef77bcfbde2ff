/*
 * Builds the paths and the template query that the design view uses to start tools for an element,
 * and starts Gridwright. Paths are joined to the page folder with at most one added "/"; none of
 * them is normalised or checked for existence.
 */
#include "editor/design/element_tools.h"

#include "framework/core/file_path.h"
#include "framework/core/process_start.h"
#include "framework/xml/xml_query.h"

#include <QFileInfo>
#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcElementTools, "tessaly.editor.tools")

QString InPageFolder(const QString& pageFolder, const QString& src)
{
    // "pages" and "a.png" give "pages/a.png", and so does "pages/". An empty folder leaves src as
    // it is.
    if (pageFolder.isEmpty() || pageFolder.endsWith(u'/'))
        return pageFolder + src;
    return pageFolder + u'/' + src;
}

} // namespace

QString ElementToolQuery(const QString& lowerCaseTag)
{
    // The tag enters the query only through XmlQuoteLiteral.
    return QStringLiteral("//Config/tools/tool[@tag=%1]").arg(XmlQuoteLiteral(lowerCaseTag));
}

QString ElementToolFilePath(const QString& pageFolder, const QString& src)
{
    // Only the last "?" cuts: "run.exe?a?b" becomes "run.exe?a".
    const qsizetype query = src.lastIndexOf(u'?');
    return InPageFolder(pageFolder, query < 0 ? src : src.left(query));
}

QString ElementImagePath(const QString& pageFolder, const QString& src)
{
    return InPageFolder(pageFolder, src);
}

QString FormulaFileOfImage(const QString& imagePath)
{
    const QFileInfo image(imagePath);
    // The folder part keeps its separator, and completeBaseName drops only the last suffix:
    // "img/eq.v2.png" gives "img/eq.v2.form".
    const QString folder = imagePath.left(imagePath.size() - image.fileName().size());
    return folder + image.completeBaseName() + QStringLiteral(".form");
}

bool RunGridwright(const QString& layoutPath)
{
    CFilePath program = CFilePath::CFilePathOfKind(CFilePath::ProgramFile);
    program.SetFileName(QStringLiteral("Gridwright"));
    const StartedProcess started = RunProgram(program.path(), {layoutPath}, false);
    // A failure is only logged; the caller learns of it from the return value.
    if (!started)
        qCInfo(lcElementTools) << "Gridwright could not be started:" << program.path();
    return started.started;
}
