#include "framework/core/save_file.h"

#include <QDir>
#include <QFileInfo>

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
    if (!file.commit()) {
        if (error)
            *error = FileExceptionFromDevice(file);
        return false;
    }
    return true;
}
