#pragma once

// Values as text, for every reader and writer that exchanges a value with a
// document (the XML exchange object, the HTML helpers).

#include <QString>
#include <QVariant>

// Any value that converts to text (a bool as "-1" or "0", no value as empty
// text); otherwise CComException with the type-mismatch code.
QString VariantToString(const QVariant& value);
