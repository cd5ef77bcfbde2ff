/*
 * Turns a file the person chose into a URL relative to the course folder, copying the file into
 * the course first when it lies outside. MakeProjectRelativeUrl resolves a relative path against
 * the base folder. If the path is outside or cannot be made relative, it asks before calling
 * CopyIntoCourse. That helper checks that the target stays inside the base folder and reports any
 * failure as a file error.
 */
#include "editor/project_url.h"

#include "editor/dialogs/course_file_copy.h"
#include "framework/core/file_exception.h"
#include "framework/core/file_path.h"
#include "framework/core/path_containment.h"
#include "platform/classlib/message_box.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr uint32_t kAskCopyIntoCourse = 505;
constexpr uint32_t kAskOverwrite = 959;

// Copies to the destination under the file's own name and on success points path at the copy; an
// outside target or a failed copy is reported and path stays as it was.
bool CopyIntoCourse(QString& path, const QString& destination, const QString& base)
{
    const QString target = QDir(destination).filePath(QFileInfo(path).fileName());
    if (!IsPathInsideFolder(target, base)) {
        ReportFileException(CFileException(CFileException::badPath, target));
        return false;
    }
    const auto replace = [](const QString& existing) {
        return AfxMessageBox(kAskOverwrite, MB_YESNO | MB_ICONQUESTION, {QDir::toNativeSeparators(existing)}) == IDYES;
    };
    if (CopyFileIntoCourse(path, target, replace) == CourseCopyResult::Failed) {
        ReportFileException(CFileException(CFileException::genericException, target));
        return false;
    }
    path = target;
    return true;
}

} // namespace

bool MakeProjectRelativeUrl(QString& path, const QString& baseFolder, const QString& subfolder)
{
    QString file = QDir::fromNativeSeparators(path);
    // A relative path counts from the base folder: "img/a.png" becomes the base folder plus
    // "/img/a.png".
    if (QDir::isRelativePath(file))
        file = QDir(baseFolder).filePath(file);
    QString relative = file;
    if (!IsPathInsideFolder(file, baseFolder) || !MakeRelativePath(relative, baseFolder, 0, false)) {
        // The copy's folder is the base plus the subfolder, its backslashes turned to slashes and
        // the result cleaned.
        const QString destination = QDir::cleanPath(QDir(baseFolder).filePath(QString(subfolder).replace(u'\\', u'/')));
        if (AfxMessageBox(kAskCopyIntoCourse, MB_YESNO | MB_ICONQUESTION,
                          {QDir::toNativeSeparators(file), QDir::toNativeSeparators(destination)})
            != IDYES)
            return false;
        if (!CopyIntoCourse(file, destination, baseFolder))
            return false;
        relative = file;
        if (!MakeRelativePath(relative, baseFolder, 0, false))
            return false;
    }
    // Whatever the separators of the relative path, the URL uses "/" only.
    path = relative.replace(u'\\', u'/');
    return true;
}
