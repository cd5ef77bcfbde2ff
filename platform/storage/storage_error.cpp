/*
 * Formats an error for logs: its text, or a default, then the code as eight hex digits and any
 * offset.
 */
#include "platform/storage/storage_error.h"

QString StorageError::describe() const
{
    QString result = text.isEmpty() ? QStringLiteral("Storage error") : text;
    result += QStringLiteral(" (hr = %1").arg(static_cast<quint32>(hr), 8, 16, QLatin1Char('0'));
    if (offset >= 0)
        result += QStringLiteral(", offset %1").arg(offset);
    return result + QLatin1Char(')');
}
