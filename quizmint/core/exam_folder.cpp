/*
 * Looks in a folder for a course manifest, matching its name without regard to case, and compares
 * the manifest's default organization with its printable one.
 */
#include "quizmint/core/exam_folder.h"

#include "model/course/manifest.h"
#include "platform/files/path_containment.h"

#include <QDir>
#include <QFileInfo>

bool FolderHoldsCoursePackage(const QString& folder)
{
    const QDir dir(QDir::fromNativeSeparators(folder));
    const QString path = ResolvePathIgnoringCase(dir.filePath(QStringLiteral("imsmanifest.xml")));
    if (!QFileInfo(path).isFile())
        return false;
    CManifest manifest;
    // A manifest that exists but does not load is counted as a package, so it is not overwritten.
    if (!manifest.Load(path))
        return true;
    int32_t defaultPosition = -1;
    manifest.GetOrganizationTitles(&defaultPosition);
    const int32_t print = manifest.GetPrintOrganizationIndex();
    // Without a printable organization (negative index) any manifest counts; otherwise only one
    // whose default differs from it.
    return print < 0 || defaultPosition != print;
}
