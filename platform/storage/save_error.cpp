/*
 * Turns a failed save from the save helper into the store's status code, with a text that names
 * the path and gives the helper's reason; a save that did not fail maps to success.
 */
#include "platform/storage/save_error.h"

StorageError storageErrorOfSave(const QString& path, const SafeSave::Error& error)
{
    if (!error.failed())
        return StorageError::success();
    // Any reason the switch does not name, such as a plain write error, stays a write fault.
    HRESULT hr = StorageHr::WriteFault;
    switch (error.reason) {
    case SafeSave::Reason::DiskFull:
    case SafeSave::Reason::QuotaExceeded:
        hr = StorageHr::MediumFull;
        break;
    case SafeSave::Reason::NoNewFile:
    case SafeSave::Reason::AccessDenied:
    case SafeSave::Reason::OwnerNotKept:
    case SafeSave::Reason::ReadOnlyFileSystem:
    case SafeSave::Reason::IsFolder:
        hr = StorageHr::AccessDenied;
        break;
    case SafeSave::Reason::NoFolder:
        hr = StorageHr::PathNotFound;
        break;
    case SafeSave::Reason::LockHeld:
        hr = StorageHr::LockViolation;
        break;
    default:
        break;
    }
    return StorageError::make(hr, QStringLiteral("\"%1\" cannot be saved: %2").arg(path, error.text()));
}
