#pragma once

#include <QString>

#include <cstdint>

#include <exception>

// The framework's file error: what failed, on which file, and the text the
// framework shows for it.
class CFileException : public std::exception
{
public:
    enum Cause {
        none = 0,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile,
    };

    CFileException() = default;
    CFileException(Cause cause, const QString& fileName, const QString& detail = {});

    Cause m_cause = none;
    QString m_strFileName;
    QString m_detail; // the system's own reason, when known

    // The message of a cause is string kFirstMessageId + cause.
    static constexpr uint32_t kFirstMessageId = 61856;
    // The framework's standard message for this error, naming the file.
    QString GetErrorMessage() const;
    const char* what() const noexcept override;

    // The cause that matches an errno value.
    static Cause CauseFromErrno(int error);

private:
    mutable QByteArray m_what;
};

// Shows a file error to the person: through the user-message reporter (see
// user_message.h).
void ReportFileException(const CFileException& e);
