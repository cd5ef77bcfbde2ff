/*
 * Maps a user file's storage tree to XML and back. The export walks every storage into nested
 * "storage" elements under "root", leaving out "User". Each stream becomes a "stream" element: the
 * results archive in its XML form, a "Data" stream as one element per form record, and anything
 * else as uppercase hex. Export problems become text lines, and the walk goes on where it can. The
 * import reverses this. It creates each storage and stream only if its name is new, makes a
 * storage's substorages before its streams, and stops at the first error, keeping what it already
 * made.
 */
#include "classwarden/core/user_file_xml.h"

#include "framework/xml/xml_helpers.h"
#include "model/questions/database_qa.h"
#include "platform/winapi/crt_number.h"
#include "userdata/storage_walker.h"
#include "userdata/user_data_codec.h"

#include <QBuffer>
#include <QUuid>
#include <QtEndian>

Q_LOGGING_CATEGORY(lcUserFileXml, "tessaly.classwarden.xml")

using namespace UserDataCodec;

namespace {

const QString kRoot = QStringLiteral("root");
const QString kStorage = QStringLiteral("storage");
const QString kStream = QStringLiteral("stream");
const QString kIdent = QStringLiteral("ident");
const QString kUser = QStringLiteral("User");
const QString kData = QStringLiteral("Data");
const QString kScore = QStringLiteral("score");

// The element of each record type.
struct RecordName
{
    FormRecordType type;
    const char16_t* element;
};
// elementOf gives an empty name for a type not listed here, and typeOf gives kRecordEnd for an
// element not listed; both end the records.
constexpr RecordName kRecordNames[] = {
    {kRecordText, u"input"},    {kRecordTextArea, u"textarea"}, {kRecordObject, u"object"},
    {kRecordCheck, u"option"},  {kRecordButton, u"button"},     {kRecordSelect, u"select"},
};

QString elementOf(int32_t type)
{
    for (const RecordName& r : kRecordNames)
        if (r.type == type)
            return QString::fromUtf16(r.element);
    return {};
}

int32_t typeOf(const QString& element)
{
    for (const RecordName& r : kRecordNames)
        if (element == QStringView(r.element))
            return r.type;
    return kRecordEnd;
}

QString hr8(HRESULT hr)
{
    // The status is written as eight lowercase hex digits with leading zeros: 5 gives "00000005".
    return QStringLiteral("%1").arg(quint32(hr), 8, 16, QLatin1Char('0'));
}

class Exporter
{
public:
    void exportStorage(const Storage& storage, const XmlNode& parent, const QString& where)
    {
        const auto entries = storage.entries();
        if (!entries.ok()) {
            error(QStringLiteral("IStorage::EnumElements failed"), where, entries.error());
            return;
        }
        for (const StorageEntry& entry : entries.value()) {
            const QString path = where + QLatin1Char('\\') + entry.name;
            if (entry.damaged) {
                // The store cannot read it; the rest of the storage still can.
                error(QStringLiteral("damaged element"), path,
                      StorageError::make(StorageHr::DocfileCorrupt, entry.damage));
                continue;
            }
            if (entry.kind == StorageEntry::Kind::Storage) {
                // The "User" storage is left out of the export, along with all it holds.
                if (entry.name == kUser)
                    continue;
                auto sub = storage.openStorage(entry.name, StorageAccess::ReadOnly);
                if (!sub.ok()) {
                    error(QStringLiteral("IStorage::OpenStorage failed"), path, sub.error());
                    return;
                }
                // The storage's element is appended before its content. Its path grows by one part
                // for error lines, for example "\Course1\Page3".
                const XmlNode element = XmlAppendNewElement(parent, kStorage);
                XmlSetAttribute(element, kIdent, entry.name);
                exportStorage(sub.value(), element, path);
            } else {
                exportStream(storage, entry.name, parent, path);
            }
        }
    }

    QStringList errors;

private:
    void error(const QString& what, const QString& where, const StorageError& e)
    {
        // An empty path stands for the root and is shown as a single backslash.
        const QString line = QStringLiteral("Error in ExportXml: %1 at \"%2\": %3 (hr = %4)")
                                 .arg(what, where.isEmpty() ? QStringLiteral("\\") : where, e.text, hr8(e.hr));
        qCWarning(lcUserFileXml).noquote() << line;
        errors.append(line);
    }

    void exportStream(const Storage& storage, const QString& name, const XmlNode& parent, const QString& path)
    {
        auto stream = storage.openStream(name, StorageAccess::ReadOnly);
        if (!stream.ok())
            return;
        const QByteArray bytes = stream.value()->readAll();
        // The results archive is written in its XML form. An archive that cannot be read gives an
        // error line and no element at all.
        if (name.compare(kScoreStreamName, Qt::CaseInsensitive) == 0) {
            QBuffer buffer;
            buffer.setData(bytes);
            buffer.open(QIODevice::ReadOnly);
            CDatabaseQA database;
            QString why;
            if (!database.LoadResultsFromStream(buffer, &why)) {
                error(QStringLiteral("the results archive cannot be read"), path,
                      StorageError::make(StorageHr::ReadFault, why));
                return;
            }
            const XmlNode element = appendStream(parent, name);
            database.AppendResultsXml(element);
            return;
        }
        const XmlNode element = appendStream(parent, name);
        // A "Data" stream is tried as form records first and falls back to hex, so none of its
        // bytes are lost. An empty stream gets an element without text.
        if (name == kData && UserFileXml::FormRecordsToXml(bytes, element))
            return;
        if (!bytes.isEmpty())
            XmlSetText(element, UserFileXml::ToHex(bytes));
    }

    XmlNode appendStream(const XmlNode& parent, const QString& name)
    {
        const XmlNode element = XmlAppendNewElement(parent, kStream);
        XmlSetAttribute(element, kIdent, name);
        return element;
    }
};

// ---- Import

class Importer
{
public:
    StorageError importStorage(const XmlNode& element, const Storage& parent)
    {
        const QString name = XmlGetAttribute(element, kIdent);
        // FailIfExists makes a storage name that already exists in the file an error, and the
        // whole import ends there.
        auto created = parent.createStorage(name, CreateMode::FailIfExists);
        if (!created.ok())
            return created.error();
        // Child storages are made before this storage's streams; the first failure in either loop
        // is returned at once.
        for (XmlNode child = element.firstChild(); child; child = child.nextSibling())
            if (child.isElement() && child.nodeName() == kStorage)
                if (StorageError e = importStorage(child, created.value()); !e.ok())
                    return e;
        for (XmlNode child = element.firstChild(); child; child = child.nextSibling())
            if (child.isElement() && child.nodeName() == kStream)
                if (StorageError e = importStream(child, created.value()); !e.ok())
                    return e;
        return StorageError::success();
    }

private:
    static StorageError importStream(const XmlNode& element, const Storage& parent)
    {
        const QString name = XmlGetAttribute(element, kIdent);
        QByteArray bytes;
        if (name.compare(kScoreStreamName, Qt::CaseInsensitive) == 0) {
            CDatabaseQA database;
            // Without a "score" element, the database is stored just as it was constructed.
            const XmlNode score = XmlSelectSingleNode(element, kScore);
            if (score)
                database.ReadResultsXml(score);
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            QString why;
            if (!database.StoreResultsToStream(buffer, &why))
                return StorageError::make(StorageHr::WriteFault, why);
        } else if (name == kData && (hasChildElement(element) || XmlGetText(element).isEmpty())) {
            // A "Data" element with child elements, or with no text, is read as form records. An
            // empty one gives just the version and the end marker.
            bytes = UserFileXml::FormRecordsFromXml(element);
        } else {
            // Also a "Data" stream that the export could not read as records.
            bytes = UserFileXml::FromHex(XmlGetText(element));
        }
        // The stream is created only after its bytes are ready, so a failed archive write leaves
        // no stream behind.
        auto stream = parent.createStream(name, CreateMode::FailIfExists);
        if (!stream.ok())
            return stream.error();
        if (stream.value()->write(bytes) != bytes.size())
            return stream.value()->lastError();
        return StorageError::success();
    }

    static bool hasChildElement(const XmlNode& element)
    {
        for (XmlNode child = element.firstChild(); child; child = child.nextSibling())
            if (child.isElement())
                return true;
        return false;
    }
};

} // namespace

QStringList ExportUserFileXml(const Storage& root, const XmlDocument& document)
{
    XmlDocument doc = document;
    // The XML declaration and a "root" element are appended to the given document, and the tree is
    // exported under that element.
    XmlAppendChild(doc, XmlCreateProcessingInstruction(doc, QStringLiteral("xml"),
                                                       QStringLiteral("version=\"1.0\" encoding=\"utf-8\"")));
    const XmlNode rootElement = XmlAppendNewElement(doc, kRoot);
    Exporter exporter;
    exporter.exportStorage(root, rootElement, QString());
    return exporter.errors;
}

UserFileImport ImportUserFileXml(const Storage& root, const QString& path)
{
    UserFileImport result;
    XmlDocument document;
    XmlCreateDocument(document);
    XmlSetAsync(document, false);
    document.setPreserveWhiteSpace(true);
    // A file that cannot be loaded returns with loaded false and no error.
    if (!XmlLoadFile(document, path, false))
        return result;
    result.loaded = true;
    const XmlNode rootElement = document.documentElement();
    // A document whose root element is not "root" counts as loaded, but it imports nothing and
    // reports no error.
    if (!rootElement || rootElement.nodeName() != kRoot)
        return result;
    Importer importer;
    // Only "storage" elements directly under the root are imported, in order; the first error
    // stops the loop.
    for (XmlNode child = rootElement.firstChild(); child; child = child.nextSibling()) {
        if (child.isElement() && child.nodeName() == kStorage) {
            result.error = importer.importStorage(child, root);
            if (!result.error.ok())
                break;
        }
    }
    return result;
}

namespace UserFileXml {

QString ToHex(const QByteArray& bytes)
{
    // Each byte gives two uppercase digits: bytes 0A FF give "0AFF".
    return QString::fromLatin1(bytes.toHex().toUpper());
}

QByteArray FromHex(const QString& text)
{
    auto digit = [](QChar c) -> int {
        const char16_t u = c.unicode();
        if (u >= '0' && u <= '9')
            return u - '0';
        if (u >= 'A' && u <= 'F')
            return u - 'A' + 10;
        if (u >= 'a' && u <= 'f')
            return u - 'a' + 10;
        return -1;
    };
    QByteArray bytes;
    bytes.reserve(text.size() / 2);
    // Pairs are read until a non-hex character appears: "0aFz" gives the single byte 0x0A. An odd
    // last character is ignored, so "ABC" gives 0xAB.
    for (qsizetype i = 0; i + 1 < text.size(); i += 2) {
        const int high = digit(text.at(i));
        const int low = digit(text.at(i + 1));
        if (high < 0 || low < 0)
            break;
        bytes.append(char(high * 16 + low));
    }
    return bytes;
}

bool FormRecordsToXml(const QByteArray& data, const XmlNode& element)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    int32_t version = 0;
    // Versions 0 to 2 are accepted. Version 1 has 16 more bytes after the version, which are
    // skipped and not exported.
    if (!ReadInt32(buffer, version) || version < 0 || version > 2)
        return false;
    if (version == 1 && !Skip(buffer, 16))
        return false;
    struct Record
    {
        QString element;
        QString ident;
        QString text;
        bool hasText = true;
    };
    // Records are gathered first and appended only when the whole stream parses. A failure leaves
    // the element empty for the hex fallback.
    std::vector<Record> records;
    for (;;) {
        int32_t type = 0;
        if (!ReadInt32(buffer, type))
            return false;
        if (type == kRecordEnd)
            break;
        // A type not in the table gives an empty element name and fails the parse.
        Record record{elementOf(type), {}, {}};
        if (record.element.isEmpty() || !ReadString(buffer, record.ident))
            return false;
        switch (type) {
        case kRecordText:
        case kRecordTextArea:
            if (!ReadString(buffer, record.text))
                return false;
            break;
        case kRecordObject: {
            const QByteArray id = buffer.read(16);
            if (id.size() != 16)
                return false;
            const auto* b = reinterpret_cast<const uchar*>(id.constData());
            // The first four bytes form data1 and the next two pairs form data2 and data3, all
            // little-endian; the last eight are taken as they are. The text is braced and
            // uppercase.
            const QUuid uuid(qFromLittleEndian<quint32>(b), qFromLittleEndian<quint16>(b + 4),
                             qFromLittleEndian<quint16>(b + 6), b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
            record.text = uuid.toString(QUuid::WithBraces).toUpper();
            break;
        }
        case kRecordCheck: {
            Variant value;
            if (!ReadVariant(buffer, value))
                return false;
            // Any non-zero 16-bit value becomes "1".
            record.text = value.Value16() != 0 ? QStringLiteral("1") : QStringLiteral("0");
            break;
        }
        case kRecordButton: {
            Variant kind;
            Variant disabled;
            if (!ReadVariant(buffer, kind) || !ReadVariant(buffer, disabled))
                return false;
            // Only the disabled value is exported. The kind is read and dropped, and the import
            // writes 1 in its place.
            record.text = disabled.Value16() != 0 ? QStringLiteral("1") : QStringLiteral("0");
            break;
        }
        case kRecordSelect: {
            int32_t index = 0;
            if (!ReadInt32(buffer, index))
                return false;
            record.text = QString::number(index);
            break;
        }
        default:
            return false;
        }
        records.push_back(std::move(record));
    }
    // Bytes after the end record would not come back from an import.
    if (!buffer.atEnd())
        return false;
    for (const Record& record : records) {
        const XmlNode child = XmlAppendNewElement(element, record.element);
        XmlSetAttribute(child, kIdent, record.ident);
        // A record with empty text gets no text node, so the import reads it back as empty.
        if (!record.text.isEmpty())
            XmlSetText(child, record.text);
    }
    return true;
}

QByteArray FormRecordsFromXml(const XmlNode& element)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The version written is kFormVersion, whatever version the export read.
    WriteInt32(buffer, kFormVersion);
    for (XmlNode child = element.firstChild(); child; child = child.nextSibling()) {
        if (!child.isElement())
            continue;
        const int32_t type = typeOf(child.nodeName());
        // An element name outside the table stops reading, so the elements after it are not
        // stored.
        if (type == kRecordEnd)
            break;
        const QString text = XmlGetText(child);
        WriteInt32(buffer, type);
        WriteString(buffer, XmlGetAttribute(child, kIdent));
        switch (type) {
        case kRecordText:
        case kRecordTextArea:
            WriteString(buffer, text);
            break;
        case kRecordObject: {
            // A text that is no class identifier stores the null one.
            const QUuid uuid(text.trimmed());
            uchar id[16];
            qToLittleEndian<quint32>(uuid.data1, id);
            qToLittleEndian<quint16>(uuid.data2, id + 4);
            qToLittleEndian<quint16>(uuid.data3, id + 6);
            std::copy(std::begin(uuid.data4), std::end(uuid.data4), id + 8);
            buffer.write(reinterpret_cast<const char*>(id), 16);
            break;
        }
        case kRecordCheck:
            // Any text but "0" stores 1, an empty text too.
            WriteVariantInt32(buffer, text == QLatin1String("0") ? 0 : 1);
            break;
        case kRecordButton:
            // The two values a page stores for a button: the kind 1 and
            // whether it is disabled ("1"; an older export has no text).
            WriteVariantInt32(buffer, 1);
            WriteVariantBool(buffer, text == QLatin1String("1"));
            break;
        case kRecordSelect:
            // The index is read from the text with wtoi.
            WriteInt32(buffer, WinApi::wtoi(text));
            break;
        default:
            break;
        }
    }
    // The end marker closes the records in every case, including when reading stopped at an
    // unknown element.
    WriteInt32(buffer, kRecordEnd);
    return bytes;
}

} // namespace UserFileXml
