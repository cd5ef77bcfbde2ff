#include "framework/core/file_exception.h"

#include "framework/core/user_message.h"

#include <cerrno>

CFileException::CFileException(Cause cause, const QString& fileName, const QString& detail)
    : m_cause(cause), m_strFileName(fileName), m_detail(detail)
{
}

QString CFileException::GetErrorMessage() const
{
    QString text;
    switch (m_cause) {
    case none:
        text = QStringLiteral("No error occurred.");
        break;
    case fileNotFound:
        text = QStringLiteral("%1 was not found.");
        break;
    case badPath:
        text = QStringLiteral("%1 contains an incorrect path.");
        break;
    case tooManyOpenFiles:
        text = QStringLiteral("%1 could not be opened because there are too many open files.");
        break;
    case accessDenied:
        text = QStringLiteral("Access to %1 was denied.");
        break;
    case invalidFile:
        text = QStringLiteral("An incorrect file handle was associated with %1.");
        break;
    case removeCurrentDir:
        text = QStringLiteral("%1 could not be removed because it is the current directory.");
        break;
    case directoryFull:
        text = QStringLiteral("%1 could not be created because the directory is full.");
        break;
    case badSeek:
        text = QStringLiteral("Seek failed on %1.");
        break;
    case hardIO:
        text = QStringLiteral("A hardware I/O error was reported while accessing %1.");
        break;
    case sharingViolation:
        text = QStringLiteral("A sharing violation occurred while accessing %1.");
        break;
    case lockViolation:
        text = QStringLiteral("A locking violation occurred while accessing %1.");
        break;
    case diskFull:
        text = QStringLiteral("Disk full while accessing %1.");
        break;
    case endOfFile:
        text = QStringLiteral("An attempt was made to access %1 past its end.");
        break;
    case genericException:
    default:
        text = QStringLiteral("An unexpected error occurred while accessing %1.");
        break;
    }
    const QString name = m_strFileName.isEmpty() ? QStringLiteral("an unnamed file") : m_strFileName;
    text = text.arg(name);
    if (!m_detail.isEmpty())
        text += QStringLiteral("\n\n") + m_detail;
    return text;
}

const char* CFileException::what() const noexcept
{
    try {
        m_what = GetErrorMessage().toUtf8();
        return m_what.constData();
    } catch (...) {
        return "file error";
    }
}

CFileException::Cause CFileException::CauseFromErrno(int error)
{
    switch (error) {
    case 0:
        return none;
    case ENOENT:
        return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return badPath;
    case EMFILE:
    case ENFILE:
        return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
        return accessDenied;
    case EISDIR:
        // A folder where a file is expected: the path names no file.
        return badPath;
    case EBADF:
        return invalidFile;
    case EBUSY:
    case ETXTBSY:
        return sharingViolation;
    case ESPIPE:
        return badSeek;
    case EIO:
        return hardIO;
    case ENOSPC:
    case EDQUOT:
        return diskFull;
    default:
        return genericException;
    }
}

void ReportFileException(const CFileException& e)
{
    ShowUserMessage(e.GetErrorMessage());
}
