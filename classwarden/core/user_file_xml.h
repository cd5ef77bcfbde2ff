#pragma once

// A user file as XML: every storage as "storage", every stream as "stream"
// (results archives as results XML, form values as one element per record,
// anything else as hexadecimal text), and the way back into a file.

#include "framework/xml/xml_dom.h"
#include "platform/storage/compound_file.h"

#include <QByteArray>
#include <QLoggingCategory>
#include <QString>
#include <QStringList>

Q_DECLARE_LOGGING_CATEGORY(lcUserFileXml)

// Writes the root storage's content into the empty document: the "xml"
// processing instruction, "root", then one element per element of the file
// in the file's order. The storage "User" is left out. The result lists the
// "Error in ExportXml: ..." lines of what could not be exported (each also
// goes to the debug log); the document holds everything else.
QStringList ExportUserFileXml(const Storage& root, const XmlDocument& document);

struct UserFileImport
{
    // False when the XML file did not load; nothing was imported then.
    bool loaded = false;
    // The store's error that ended the import; what was made before stays.
    StorageError error;

    bool ok() const { return loaded && error.ok(); }
};

// Adds the "storage" elements under "root" of the XML file to the root
// storage (streams directly under "root" are not imported). Storages and
// streams are created new: an element of that name fails the import there.
// Nothing is saved here.
UserFileImport ImportUserFileXml(const Storage& root, const QString& path);

namespace UserFileXml {

// The form records of a "Data" stream as child elements of the element;
// false, leaving the element as it was, when the stream cannot be converted
// whole (unknown version or record type, a bad count, no end record, bytes
// after it), so the caller keeps it as hexadecimal.
bool FormRecordsToXml(const QByteArray& data, const XmlNode& element);
// The records the element's children describe, version 2, ending in type 0.
QByteArray FormRecordsFromXml(const XmlNode& element);
// Two upper-case digits per byte; the way back stops at the first pair that
// is not two hexadecimal digits.
QString ToHex(const QByteArray& bytes);
QByteArray FromHex(const QString& text);

} // namespace UserFileXml
