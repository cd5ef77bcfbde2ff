/*
 * Copies a file into a course folder after a byte comparison. A target with identical bytes is
 * used as it is, and a different one is replaced only when the replace question agrees. The
 * target's folder is created before the copy.
 */
#include "editor/dialogs/course_file_copy.h"

#include "framework/core/file_utilities.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool SameFileBytes(const QString& first, const QString& second)
{
    QFile a(first);
    QFile b(second);
    // Sizes are compared first, so files of different length fail without being read; after that,
    // 64 KiB chunks are compared in step.
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) || a.size() != b.size())
        return false;
    while (!a.atEnd()) {
        if (a.read(1 << 16) != b.read(1 << 16))
            return false;
    }
    return true;
}

CourseCopyResult CopyFileIntoCourse(const QString& source, const QString& target, const ReplaceQuestion& replace)
{
    if (!QFileInfo(source).isFile())
        return CourseCopyResult::Failed;
    if (QFileInfo::exists(target)) {
        if (SameFileBytes(source, target))
            return CourseCopyResult::SameBytes;
        // A missing replace question keeps the existing file.
        if (!replace || !replace(target))
            return CourseCopyResult::KeptExisting;
    }
    if (!QDir().mkpath(QFileInfo(target).absolutePath())
        || !CopyOneFile(source, target, true))
        return CourseCopyResult::Failed;
    return CourseCopyResult::Copied;
}
