#include "framework/core/save_file.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The renamed file belongs to whoever saved it; give it back the old file's
// owner and group (QSaveFile already keeps the mode). Without the right to
// change the owner, the group alone is kept where allowed.
void restoreOwnership(const QString& path, const struct stat& old)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat now {};
    if (::stat(native.constData(), &now) != 0)
        return;
    if (now.st_uid == old.st_uid && now.st_gid == old.st_gid)
        return;
    if (::chown(native.constData(), old.st_uid, old.st_gid) != 0 && now.st_gid != old.st_gid)
        (void)::chown(native.constData(), uid_t(-1), old.st_gid);
}

} // namespace

CFileException FileExceptionFromDevice(const QFileDevice& device)
{
    const QString path = device.fileName();
    CFileException::Cause cause = CFileException::genericException;
    switch (device.error()) {
    case QFileDevice::NoError:
        cause = CFileException::none;
        break;
    case QFileDevice::PermissionsError:
        cause = CFileException::accessDenied;
        break;
    case QFileDevice::ResourceError:
        cause = CFileException::diskFull;
        break;
    case QFileDevice::ReadError:
    case QFileDevice::WriteError:
        cause = CFileException::hardIO;
        break;
    case QFileDevice::PositionError:
        cause = CFileException::badSeek;
        break;
    case QFileDevice::OpenError: {
        const QFileInfo info(path);
        if (!info.absoluteDir().exists())
            cause = CFileException::badPath;
        else if (!info.exists() && !(device.openMode() & QIODevice::WriteOnly))
            cause = CFileException::fileNotFound;
        else if (info.exists() && info.isDir())
            cause = CFileException::accessDenied;
        break;
    }
    default:
        break;
    }
    return CFileException(cause, path, device.errorString());
}

bool OpenSaveFile(QSaveFile& file, CFileException* error)
{
    file.setDirectWriteFallback(true);
    if (file.open(QIODevice::WriteOnly))
        return true;
    if (error) {
        *error = FileExceptionFromDevice(file);
        // A missing folder says more than the device's generic open error.
        const QFileInfo info(file.fileName());
        if (!info.absoluteDir().exists())
            error->m_cause = CFileException::badPath;
    }
    return false;
}

bool CommitSaveFile(QSaveFile& file, CFileException* error)
{
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = FileExceptionFromDevice(file);
        file.cancelWriting();
        file.commit(); // discards the temporary file; the target stays
        return false;
    }
    struct stat old {};
    const bool hadOld = ::stat(QFile::encodeName(file.fileName()).constData(), &old) == 0;
    if (!file.commit()) {
        if (error)
            *error = FileExceptionFromDevice(file);
        return false;
    }
    if (hadOld)
        restoreOwnership(file.fileName(), old);
    return true;
}
