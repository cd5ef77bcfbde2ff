#pragma once

// The property string of an installation ("NAME=value NAME2=\"a b\""), read
// and written by the installer's own rules: properties are separated by
// blanks, a value in quotation marks may hold blanks, and inside it a
// doubled quotation mark stands for one.

#include <QList>
#include <QPair>
#include <QString>

namespace Msi {

using PropertyList = QList<QPair<QString, QString>>;

// The properties in the order given, names in upper case as the installer
// keeps public properties. False for a text the installer refuses (a name
// without "=", an empty name, an unclosed quotation mark).
bool ParsePropertyString(const QString& text, PropertyList* properties);

// A value as one quoted property value: in quotation marks, each quotation
// mark inside doubled, so that any text reads back as exactly one value.
QString QuotePropertyValue(const QString& value);

} // namespace Msi
