/*
 * Builds the text of a file error from its cause, file name and system detail, and maps errno
 * values to causes. The message is looked up as string kFirstMessageId plus the cause in the
 * current resources, with built-in English texts when that lookup gives nothing. The file name
 * fills "%1" and the detail follows after a blank line. what() hands out the same text as UTF-8,
 * cached in the exception.
 */
#include "framework/core/file_exception.h"

#include "framework/core/user_message.h"
#include "platform/resources/message_text.h"
#include "platform/resources/resource_lookup.h"

#include <cerrno>

CFileException::CFileException(Cause cause, const QString& fileName, const QString& detail)
    : m_cause(cause), m_strFileName(fileName), m_detail(detail)
{
}

namespace {

// The English texts, for a program whose bundles do not hold them.
QString englishText(CFileException::Cause cause)
{
    QString text;
    using C = CFileException;
    // A cause value outside the enum, reached through a cast, falls to the generic text.
    switch (cause) {
    case C::none:
        text = QStringLiteral("No error occurred.");
        break;
    case C::fileNotFound:
        text = QStringLiteral("%1 was not found.");
        break;
    case C::badPath:
        text = QStringLiteral("%1 contains an incorrect path.");
        break;
    case C::tooManyOpenFiles:
        text = QStringLiteral("%1 could not be opened because there are too many open files.");
        break;
    case C::accessDenied:
        text = QStringLiteral("Access to %1 was denied.");
        break;
    case C::invalidFile:
        text = QStringLiteral("An incorrect file handle was associated with %1.");
        break;
    case C::removeCurrentDir:
        text = QStringLiteral("%1 could not be removed because it is the current directory.");
        break;
    case C::directoryFull:
        text = QStringLiteral("%1 could not be created because the directory is full.");
        break;
    case C::badSeek:
        text = QStringLiteral("Seek failed on %1.");
        break;
    case C::hardIO:
        text = QStringLiteral("A hardware I/O error was reported while accessing %1.");
        break;
    case C::sharingViolation:
        text = QStringLiteral("A sharing violation occurred while accessing %1.");
        break;
    case C::lockViolation:
        text = QStringLiteral("A locking violation occurred while accessing %1.");
        break;
    case C::diskFull:
        text = QStringLiteral("Disk full while accessing %1.");
        break;
    case C::endOfFile:
        text = QStringLiteral("An attempt was made to access %1 past its end.");
        break;
    case C::genericException:
    default:
        text = QStringLiteral("An unexpected error occurred while accessing %1.");
        break;
    }
    return text;
}

} // namespace

QString CFileException::GetErrorMessage() const
{
    // The text of the interface language, else the English one.
    QString text;
    // Only causes within the enum's range make a resource id, e.g. accessDenied (5) gives 61861;
    // any other value goes straight to the English text.
    if (m_cause >= none && m_cause <= endOfFile)
        text = Resources::ResourceLookup::current().text(kFirstMessageId + uint32_t(m_cause));
    if (text.isEmpty())
        text = englishText(m_cause);
    // An empty file name still fills "%1", with a placeholder phrase.
    const QString name = m_strFileName.isEmpty() ? QStringLiteral("an unnamed file") : m_strFileName;
    text = Resources::FillInsertions(text, {name});
    if (!m_detail.isEmpty())
        text += QStringLiteral("\n\n") + m_detail;
    return text;
}

const char* CFileException::what() const noexcept
{
    try {
        // The bytes live in m_what, so the returned pointer stays valid until the next what() call
        // or the exception's end. The catch keeps the noexcept promise if building the text
        // throws.
        m_what = GetErrorMessage().toUtf8();
        return m_what.constData();
    } catch (...) {
        return "file error";
    }
}

CFileException::Cause CFileException::CauseFromErrno(int error)
{
    switch (error) {
    // Zero, meaning no error, maps to none; any errno not listed here maps to genericException.
    case 0:
        return none;
    case ENOENT:
        return fileNotFound;
    case ENOTDIR:
    // A path component that is not a folder, a name that is too long, or a link loop all mean the
    // path itself is wrong.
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
