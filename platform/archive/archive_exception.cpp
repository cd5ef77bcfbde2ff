/*
 * Builds the message text once, at construction, so that what() can return a pointer that stays
 * valid as long as the exception lives; this relies on m_what being declared after m_position and
 * m_reason.
 */
#include "platform/archive/archive_exception.h"

CArchiveException::CArchiveException(Cause cause, qint64 position, const QString& reason)
    : m_cause(cause)
    , m_position(position)
    , m_reason(reason)
    , m_what(message().toUtf8())
{
}

QString CArchiveException::message() const
{
    return QStringLiteral("offset %1: %2").arg(m_position).arg(m_reason);
}

const char* CArchiveException::what() const noexcept
{
    return m_what.constData();
}
