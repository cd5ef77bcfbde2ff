#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <exception>

// The framework's archive error: why reading or writing an archive stopped,
// and at which byte offset of the device the failing item began.
class CArchiveException : public std::exception
{
public:
    // The numbers are the framework's, which callers and messages refer to.
    enum Cause {
        none = 0,
        genericException = 1,
        readOnly = 2,  // a write to an archive that is loading
        endOfFile = 3,
        writeOnly = 4, // a read from an archive that is storing
        badIndex = 5,
        badClass = 6,
        badSchema = 7,
    };

    CArchiveException(Cause cause, qint64 position, const QString& reason);

    Cause m_cause = none;
    qint64 m_position = 0;
    QString m_reason;

    // "offset <position>: <reason>"
    QString message() const;
    const char* what() const noexcept override;

private:
    QByteArray m_what;
};
