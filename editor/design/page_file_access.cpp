/*
 * The default file access tests and sets the owner's write bit through Qt. ClearWriteProtection
 * asks only when the file really is protected and removes the protection only after agreement.
 */
#include "editor/design/page_file_access.h"

#include <QFile>
#include <QFileInfo>

bool IPageFileAccess::IsWriteProtected(const QString& path) const
{
    const QFileInfo info(path);
    // A missing path or a folder counts as not protected.
    return info.isFile() && !(info.permissions() & QFileDevice::WriteOwner);
}

bool IPageFileAccess::RemoveWriteProtection(const QString& path)
{
    return QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
}

WriteProtection ClearWriteProtection(const QString& path, IPageFileAccess& access,
                                     const std::function<bool()>& askRemove)
{
    // An empty path is taken as writable without asking.
    if (path.isEmpty() || !access.IsWriteProtected(path))
        return WriteProtection::Writable;
    if (!askRemove())
        return WriteProtection::Declined;
    return access.RemoveWriteProtection(path) ? WriteProtection::Removed : WriteProtection::Failed;
}
