#include "framework/core/save_file.h"

#include "framework/core/user_message.h"

#include <QDir>
#include <QFileDevice>
#include <QFileInfo>

// Translates save-helper and Qt file errors into CFileException causes. It also wraps the helper's
// open, commit and interrupted-save recovery, so callers get a file exception or the user gets a
// message. FileExceptionFromDevice takes the save-reason path for a SaveFile and a Qt error
// mapping for any other file device.
CFileException FileExceptionFromSave(const SafeSave::Error& error)
{
    using SafeSave::Reason;
    // Starts as generic, so Cancelled and any reason without its own case stay genericException.
    CFileException::Cause cause = CFileException::genericException;
    switch (error.reason) {
    case Reason::None:
        cause = CFileException::none;
        break;
    case Reason::NoNewFile:
    // Permission, read-only medium, a folder in the way and an owner that cannot be kept all read
    // as access denied.
    case Reason::AccessDenied:
    case Reason::OwnerNotKept:
    case Reason::ReadOnlyFileSystem:
    case Reason::IsFolder:
        cause = CFileException::accessDenied;
        break;
    case Reason::DiskFull:
    case Reason::QuotaExceeded:
        cause = CFileException::diskFull;
        break;
    case Reason::TooManyOpenFiles:
        cause = CFileException::tooManyOpenFiles;
        break;
    case Reason::NoFolder:
        cause = CFileException::badPath;
        break;
    case Reason::LockHeld:
        cause = CFileException::lockViolation;
        break;
    case Reason::NoStateCopy:
    case Reason::IoError:
        cause = CFileException::hardIO;
        break;
    case Reason::Cancelled:
        break;
    }
    // The failing path and the helper's own text travel with the cause.
    return CFileException(cause, error.path, error.text());
}

CFileException FileExceptionFromDevice(const QIODevice& device)
{
    // A SaveFile is answered from its save error. Every other device falls through to the Qt file
    // error below.
    if (const auto* save = qobject_cast<const SafeSave::SaveFile*>(&device))
        return FileExceptionFromSave(save->saveError());
    const auto* file = qobject_cast<const QFileDevice*>(&device);
    // A device that is no file has neither a path nor a file error code, so it gets the generic
    // cause with the device's text.
    if (!file)
        return CFileException(CFileException::genericException, QString(), device.errorString());
    const QString path = file->fileName();
    CFileException::Cause cause = CFileException::genericException;
    switch (file->error()) {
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
    // OpenError is refined from the file system. A missing parent folder gives badPath. A missing
    // file opened without write mode gives fileNotFound. An existing folder gives accessDenied.
    // Anything else stays generic.
    case QFileDevice::OpenError: {
        const QFileInfo info(path);
        if (!info.absoluteDir().exists())
            cause = CFileException::badPath;
        else if (!info.exists() && !(file->openMode() & QIODevice::WriteOnly))
            cause = CFileException::fileNotFound;
        else if (info.exists() && info.isDir())
            cause = CFileException::accessDenied;
        break;
    }
    default:
        break;
    }
    return CFileException(cause, path, file->errorString());
}

bool OpenSaveFile(SafeSave::SaveFile& file, CFileException* error)
{
    if (file.open(QIODevice::WriteOnly))
        return true;
    // error may be null; the failure still shows in the return value.
    if (error)
        *error = FileExceptionFromSave(file.saveError());
    return false;
}

bool CommitSaveFile(SafeSave::SaveFile& file, CFileException* error)
{
    if (file.commit())
        return true;
    if (error)
        *error = FileExceptionFromSave(file.saveError());
    return false;
}

bool FinishInterruptedSave(const QString& path)
{
    switch (SafeSave::RestoreInterruptedSave(path)) {
    case SafeSave::Recovery::Nothing:
        return true;
    case SafeSave::Recovery::Restored:
        // After a successful restore the user is told once and loading goes on.
        ShowUserMessage(QStringLiteral("The file %1 had been cut off by an interrupted save. "
                                       "The complete saved content was restored from its safety copy.")
                            .arg(QDir::toNativeSeparators(path)));
        return true;
    case SafeSave::Recovery::Failed:
        break;
    }
    // Failed falls out of the switch to here: the user learns where the full content is kept, and
    // false stops the load.
    ShowUserMessage(QStringLiteral("The file %1 was cut off by an interrupted save and could not be restored. "
                                   "The complete saved content is kept in %2.")
                        .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(SafeSave::StateFolder())));
    return false;
}
