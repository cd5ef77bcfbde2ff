/*
 * Turns result codes into texts for messages, and failures into exceptions for the back ends'
 * error handling.
 */
#include "framework/sql/sql_result.h"

QString SqlResultText(HRESULT hr)
{
    switch (hr) {
    case SqlHr::Fail:
        return QStringLiteral("Unspecified error");
    case SqlHr::InvalidArg:
        return QStringLiteral("An argument is not valid.");
    case SqlHr::ClassNotRegistered:
        return QStringLiteral("No database driver is registered for the provider.");
    case SqlHr::ErrorsInCommand:
        return QStringLiteral("The statement could not be run.");
    case SqlHr::BadBindInfo:
        return QStringLiteral("The columns of the result do not match the expected layout.");
    default:
        // Other codes are padded to eight digits: 1 gives "0x00000001", where SqlResultHex gives
        // "0x1".
        return QStringLiteral("0x") + QStringLiteral("%1").arg(static_cast<uint32_t>(hr), 8, 16, QLatin1Char('0')).toUpper();
    }
}

QString SqlResultHex(HRESULT hr)
{
    return QStringLiteral("0x") + QString::number(static_cast<uint32_t>(hr), 16).toUpper();
}

HRESULT ThrowOnFailure(HRESULT hr)
{
    // Success codes such as False come back unchanged; only failures throw.
    if (SqlHr::Failed(hr))
        throw hr;
    return hr;
}
