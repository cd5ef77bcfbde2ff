/*
 * Turns a value into document text; bool is checked first, since Qt's own conversion would give
 * "true" rather than "-1".
 */
#include "framework/core/variant_text.h"

#include "framework/core/com_exception.h"

QString VariantToString(const QVariant& value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    if (!value.isValid())
        return {};
    if (!value.canConvert<QString>())
        ThrowComException(WinApi::Hr::TypeMismatch);
    return value.toString();
}
