/*
 * Implements CArchive, which reads and writes little-endian fields, length-prefixed strings,
 * counts and object graphs over a QIODevice. It keeps its own offset in m_position so that each
 * CArchiveException names where the trouble began. Loading from a plain read-only QBuffer copies
 * the buffer's bytes into m_memory and serves reads from that copy; when too few bytes remain, the
 * read falls through to the device path, which throws. Loading appends class records and objects
 * to m_loadMap in the order their tags arrive. Storing numbers them the same way through
 * m_storeCount, so back-references written by one side resolve on the other. Lengths and counts
 * are checked against BytesLeft before anything is allocated.
 */
#include "platform/archive/archive.h"

#include "platform/winapi/code_page.h"

#include <QBuffer>

#include <bit>
#include <cstring>
#include <typeinfo>

namespace {

// Object tag words: 0 is null, 0xFFFF means a new class record follows, a set high bit with a
// 15-bit index refers to a known class, and 0x7FFF escapes to a dword index whose bit 31 is the
// class flag.
constexpr uint16_t kNullTag = 0x0000;
constexpr uint16_t kNewClassTag = 0xFFFF;
constexpr uint16_t kClassTag = 0x8000;
constexpr uint16_t kBigObjectTag = 0x7FFF;
constexpr uint32_t kBigClassTag = 0x80000000;
// After a 0xFF length byte, this word in place of a length marks a UTF-16 string; the real length
// then follows in the same forms.
constexpr uint16_t kUnicodeMarker = 0xFFFE;
// Map indices must fit the 31 bits of the large-index form.
constexpr uint32_t kMaxMapIndex = 0x7FFFFFFF;
// Objects loading inside one another recurse; a hostile archive must not
// exhaust the stack with them.
constexpr int kMaxLoadDepth = 1024;
// Reads from devices that cannot tell their size go in pieces of this size,
// so a hostile length allocates no more than the data that really arrives.
constexpr qint64 kChunk = 64 * 1024;

} // namespace

// On a seekable device, the offset starts at the device's position, so reported offsets match the
// device; on a sequential device it starts at 0.
CArchive::CArchive(QIODevice* device, Mode mode)
    : m_device(device)
    , m_mode(mode)
    , m_position(device && !device->isSequential() ? device->pos() : 0)
    , m_classes(&ArchiveClassRegistry::global())
    , m_codePage(WinApi::CodePage::Ansi)
{
    // Seeding entry 0 makes load indices start at 1, the same as m_storeCount on the storing side.
    m_loadMap.emplace_back(); // index 0: null
    if (mode == load)
        readFromMemoryIfBuffer();
}

// The base constructor gets a null device, so its buffer check returns early; the check runs again
// once the owned buffer exists.
CArchive::CArchive(const QByteArray& data)
    : CArchive(nullptr, load)
{
    m_ownBuffer = std::make_unique<QBuffer>();
    m_ownBuffer->setData(data);
    m_ownBuffer->open(QIODevice::ReadOnly);
    m_device = m_ownBuffer.get();
    readFromMemoryIfBuffer();
}

// Truncate empties *target first, so the archive's bytes replace whatever it held.
CArchive::CArchive(QByteArray* target)
    : CArchive(nullptr, store)
{
    m_ownBuffer = std::make_unique<QBuffer>(target);
    m_ownBuffer->open(QIODevice::WriteOnly | QIODevice::Truncate);
    m_device = m_ownBuffer.get();
}

// Memory mode needs a loading archive, a device whose exact type is QBuffer, and an open mode of
// ReadOnly, optionally with Unbuffered; any other mode, including Text, reads through the device.
void CArchive::readFromMemoryIfBuffer()
{
    // Only a QBuffer itself: a subclass may change what reading gives, and
    // text mode would translate line ends.
    if (!m_device || typeid(*m_device) != typeid(QBuffer))
        return;
    auto* buffer = static_cast<QBuffer*>(m_device);
    const QIODevice::OpenMode mode = buffer->openMode();
    if (mode != QIODevice::ReadOnly && mode != (QIODevice::ReadOnly | QIODevice::Unbuffered))
        return;
    // m_position already holds the buffer's pos(), so reading starts where the buffer stood.
    m_memory = buffer->data();
    m_memoryDevice = buffer;
    m_inMemory = true;
}

// Memory mode never moves the buffer itself, so the buffer is placed here. Example: a 10-byte
// buffer read up to offset 4 is left at 4, while a failed over-read leaves it at 10. The QPointer
// skips this step if the buffer is already gone.
CArchive::~CArchive()
{
    if (m_memoryDevice)
        m_memoryDevice->seek(m_memoryExhausted ? m_memory.size() : std::min<qint64>(m_position, m_memory.size()));
}

qint64 CArchive::memoryLeft() const
{
    return std::max<qint64>(0, m_memory.size() - m_position);
}

// In device mode, reads move the device, so its size minus pos() is what remains.
std::optional<qint64> CArchive::BytesLeft() const
{
    if (m_inMemory)
        return memoryLeft();
    if (m_device->isSequential())
        return std::nullopt;
    return std::max<qint64>(0, m_device->size() - m_device->pos());
}

void CArchive::SetClassRegistry(const ArchiveClassRegistry* registry)
{
    m_classes = registry ? registry : &ArchiveClassRegistry::global();
}

void CArchive::Fail(CArchiveException::Cause cause, const QString& reason) const
{
    failAt(m_position, cause, reason);
}

// Callers pass the start of an item, such as a string's length prefix, when that start is a more
// useful offset than the current one.
void CArchive::failAt(qint64 position, CArchiveException::Cause cause, const QString& reason) const
{
    throw CArchiveException(cause, position, reason);
}

void CArchive::requireLoading() const
{
    if (m_mode != load)
        Fail(CArchiveException::writeOnly, QStringLiteral("read from an archive that is storing"));
}

void CArchive::requireStoring() const
{
    if (m_mode != store)
        Fail(CArchiveException::readOnly, QStringLiteral("write to an archive that is loading"));
}

// ---- fixed-width fields ------------------------------------------------------

void CArchive::readExactFromDevice(char* data, qint64 size)
{
    // Reaching here in memory mode means readExact found too few bytes. Nothing is consumed, and
    // the destructor will move the buffer to its end.
    if (m_inMemory) {
        // What is left is too little: reading through the buffer would have
        // read it to its end.
        m_memoryExhausted = true;
        failAt(m_position, CArchiveException::endOfFile, QStringLiteral("%1 bytes needed, %2 found").arg(size).arg(memoryLeft()));
    }
    // Memory mode only arises when loading, so the mode needs checking only on this path.
    requireLoading();
    qint64 done = 0;
    while (done < size) {
        const qint64 n = m_device->read(data + done, size - done);
        if (n <= 0) {
            // A sequential device with no data yet gets up to 30 seconds for more; a read error
            // (-1), or running out on a seekable device, fails at once.
            if (n == 0 && m_device->isSequential() && m_device->waitForReadyRead(30000))
                continue;
            failAt(m_position, CArchiveException::endOfFile,
                   QStringLiteral("%1 bytes needed, %2 found").arg(size).arg(done));
        }
        done += n;
    }
    // The offset advances only after the whole field has arrived, so a failure reports the field's
    // start.
    m_position += size;
}

void CArchive::writeRaw(const char* data, qint64 size)
{
    requireStoring();
    // A short write counts as a failure, and the offset does not move.
    if (m_device->write(data, size) != size)
        Fail(CArchiveException::genericException, QStringLiteral("write failed: %1").arg(m_device->errorString()));
    m_position += size;
}

uint8_t CArchive::ReadByte()
{
    char b = 0;
    readExact(&b, 1);
    return uint8_t(b);
}

uint16_t CArchive::ReadWord()
{
    unsigned char b[2];
    readExact(reinterpret_cast<char*>(b), 2);
    // Low byte first: the bytes 34 12 give 0x1234.
    return uint16_t(b[0] | (b[1] << 8));
}

uint32_t CArchive::ReadDWord()
{
    unsigned char b[4];
    readExact(reinterpret_cast<char*>(b), 4);
    return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
}

uint64_t CArchive::ReadQWord()
{
    // The low dword is read in its own statement so that it is surely read before the high one.
    const uint64_t low = ReadDWord();
    return low | (uint64_t(ReadDWord()) << 32);
}

double CArchive::ReadDouble()
{
    // The eight bytes are taken as the bit pattern of the double, with no conversion.
    return std::bit_cast<double>(ReadQWord());
}

QByteArray CArchive::ReadBytes(qint64 size)
{
    requireLoading();
    if (size < 0)
        Fail(CArchiveException::genericException, QStringLiteral("negative size %1").arg(size));
    // The size is checked against what remains before any allocation, so a hostile length fails
    // here whenever the size is known.
    const std::optional<qint64> left = BytesLeft();
    if (left && size > *left)
        Fail(CArchiveException::endOfFile, QStringLiteral("%1 bytes needed, %2 remain").arg(size).arg(*left));
    QByteArray bytes;
    while (bytes.size() < size) {
        // With a known remainder, the whole size is read in one piece. Otherwise it is read in 64
        // KiB pieces. Example: 200000 bytes from a socket arrive as 65536, 65536, 65536 and 3392.
        // A size of 0 returns an empty array.
        const qint64 piece = left ? size : std::min(size - bytes.size(), kChunk);
        const qsizetype at = bytes.size();
        bytes.resize(at + piece);
        readExact(bytes.data() + at, piece);
    }
    return bytes;
}

void CArchive::WriteByte(uint8_t v)
{
    const char b = char(v);
    writeRaw(&b, 1);
}

void CArchive::WriteWord(uint16_t v)
{
    const char b[2] = {char(v & 0xFF), char(v >> 8)};
    writeRaw(b, 2);
}

void CArchive::WriteDWord(uint32_t v)
{
    const char b[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
    writeRaw(b, 4);
}

void CArchive::WriteQWord(uint64_t v)
{
    WriteDWord(uint32_t(v));
    WriteDWord(uint32_t(v >> 32));
}

void CArchive::WriteDouble(double v)
{
    WriteQWord(std::bit_cast<uint64_t>(v));
}

void CArchive::WriteBytes(QByteArrayView bytes)
{
    writeRaw(bytes.data(), bytes.size());
}

// ---- strings -----------------------------------------------------------------

QString CArchive::unicodeText(const char* bytes, qsizetype units)
{
    // The caller guarantees that 2 * units bytes are readable; each unit is built low byte first.
    QString text(units, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    for (qsizetype i = 0; i < units; ++i)
        out[i] = char16_t(uchar(bytes[2 * i]) | (uchar(bytes[2 * i + 1]) << 8));
    return text;
}

// Example: an 8-bit string of 300 bytes is FF 2C 01, and a UTF-16 string of 5 units is FF FE FF
// 05. After the marker, the length forms start again with a byte, and a second marker is rejected.
uint64_t CArchive::readStringLength(bool* unicode)
{
    *unicode = false;
    uint8_t b = ReadByte();
    if (b < 0xFF)
        return b;
    uint16_t w = ReadWord();
    if (w == kUnicodeMarker) {
        *unicode = true;
        b = ReadByte();
        if (b < 0xFF)
            return b;
        w = ReadWord();
        if (w == kUnicodeMarker)
            Fail(CArchiveException::genericException, QStringLiteral("string length with a second Unicode marker"));
    }
    // 0xFFFF escapes to a dword, and 0xFFFFFFFF escapes to a qword.
    if (w < 0xFFFF)
        return w;
    const uint32_t d = ReadDWord();
    if (d < 0xFFFFFFFF)
        return d;
    return ReadQWord();
}

QString CArchive::ReadString()
{
    const qint64 start = m_position;
    bool unicode = false;
    const uint64_t length = readStringLength(&unicode);
    const std::optional<qint64> left = BytesLeft();
    const uint64_t bytesNeeded = unicode ? length * 2 : length;
    // Lengths above half of qint64's maximum are refused, so doubling a UTF-16 length cannot
    // overflow. On a device of unknown size, this check passes and ReadBytes reads in pieces.
    if (length > uint64_t(std::numeric_limits<qint64>::max() / 2) || (left && bytesNeeded > uint64_t(*left)))
        failAt(start, CArchiveException::endOfFile,
               QStringLiteral("string of %1 %2 runs past the end of the data (%3 bytes remain)")
                   .arg(length)
                   .arg(unicode ? QStringLiteral("UTF-16 units") : QStringLiteral("bytes"))
                   .arg(left.value_or(0)));
    // Decodes straight from the memory copy without building an intermediate QByteArray.
    if (unicode && m_inMemory) {
        // The length was checked against what is left above.
        const QString text = unicodeText(m_memory.constData() + m_position, qsizetype(length));
        m_position += qint64(bytesNeeded);
        return text;
    }
    const QByteArray bytes = ReadBytes(qint64(bytesNeeded));
    // Text without the marker is converted from the archive's code page.
    if (!unicode)
        return WinApi::multiByteToWide(m_codePage, bytes);
    return unicodeText(bytes.constData(), bytes.size() / 2);
}

// 0xFFFE is kept out of the word form because a reader would take it for the Unicode marker.
// Example: the length 0xFFFE is written as FF, FF FF, FE FF 00 00.
void CArchive::writeStringLength(uint64_t length)
{
    if (length < 0xFF) {
        WriteByte(uint8_t(length));
        return;
    }
    WriteByte(0xFF);
    if (length < kUnicodeMarker) {
        WriteWord(uint16_t(length));
        return;
    }
    WriteWord(0xFFFF);
    if (length < 0xFFFFFFFF) {
        WriteDWord(uint32_t(length));
        return;
    }
    WriteDWord(0xFFFFFFFF);
    WriteQWord(length);
}

// Always the Unicode form. An empty string is FF FE FF 00.
void CArchive::WriteString(QStringView text)
{
    requireStoring();
    WriteByte(0xFF);
    WriteWord(kUnicodeMarker);
    writeStringLength(uint64_t(text.size()));
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        bytes[2 * i] = char(text[i].unicode() & 0xFF);
        bytes[2 * i + 1] = char(text[i].unicode() >> 8);
    }
    WriteBytes(bytes);
}

void CArchive::WriteAnsiString(QStringView text)
{
    requireStoring();
    // The length counts the converted bytes, which can differ from text.size().
    const QByteArray bytes = WinApi::wideToMultiByte(m_codePage, text.toString());
    writeStringLength(uint64_t(bytes.size()));
    WriteBytes(bytes);
}

QString CArchive::ReadFixedAnsi(int size)
{
    // All size bytes are consumed even when a zero byte ends the text early; a negative size fails
    // in ReadBytes.
    QByteArray bytes = ReadBytes(size);
    const qsizetype end = bytes.indexOf('\0');
    if (end >= 0)
        bytes.truncate(end);
    return WinApi::multiByteToWide(m_codePage, bytes);
}

void CArchive::WriteFixedAnsi(QStringView text, int size)
{
    requireStoring();
    QByteArray bytes = WinApi::wideToMultiByte(m_codePage, text.toString());
    // Leaves room for at least one terminating zero. Example: a 40-byte text in a 32-byte field
    // becomes 31 bytes and one zero. A size of 0 writes nothing.
    bytes.truncate(std::max(0, size - 1));
    bytes.append(QByteArray(size - bytes.size(), '\0'));
    WriteBytes(bytes);
}

// ---- counts and arrays -------------------------------------------------------

uint32_t CArchive::ReadCount()
{
    const uint16_t w = ReadWord();
    // Example: 70000 is stored as FF FF 70 11 01 00.
    return w == 0xFFFF ? ReadDWord() : w;
}

void CArchive::WriteCount(uint32_t count)
{
    if (count < 0xFFFF) {
        WriteWord(uint16_t(count));
    } else {
        WriteWord(0xFFFF);
        WriteDWord(count);
    }
}

void CArchive::CheckCount(uint64_t count, uint64_t minBytesEach)
{
    const std::optional<qint64> left = BytesLeft();
    // Dividing instead of multiplying keeps huge counts from overflowing. Example: with 10 bytes
    // left and at least 2 bytes each, a count of 6 fails (10 / 2 = 5). The check is skipped when
    // the size is unknown or minBytesEach is 0.
    if (left && minBytesEach > 0 && count > uint64_t(*left) / minBytesEach)
        Fail(CArchiveException::endOfFile,
             QStringLiteral("count %1 exceeds the data: %2 bytes remain").arg(count).arg(*left));
}

QStringList CArchive::ReadStringArray()
{
    const uint32_t count = ReadCount();
    // Each string takes at least its one-byte length.
    CheckCount(count, 1);
    QStringList strings;
    // The reservation is capped because, on a device of unknown size, the count was not checked.
    strings.reserve(std::min<uint32_t>(count, 4096));
    for (uint32_t i = 0; i < count; ++i)
        strings.append(ReadString());
    return strings;
}

void CArchive::WriteStringArray(const QStringList& strings)
{
    WriteCount(uint32_t(strings.size()));
    for (const QString& s : strings)
        WriteString(s);
}

// ---- objects -----------------------------------------------------------------

uint32_t CArchive::nextMapIndex(qint64 position)
{
    // Returns the index the next push_back will get, and fails once that index no longer fits 31
    // bits.
    if (m_loadMap.size() > kMaxMapIndex)
        failAt(position, CArchiveException::badIndex, QStringLiteral("too many objects in one archive"));
    return uint32_t(m_loadMap.size());
}

std::shared_ptr<CObject> CArchive::ReadObject()
{
    // Errors about this reference point at its tag.
    const qint64 start = m_position;
    const uint16_t tag = ReadWord();
    bool newClass = false;
    bool isClass = false;
    uint32_t index = 0;
    if (tag == kNewClassTag) {
        newClass = true;
    } else if (tag == kBigObjectTag) {
        const uint32_t big = ReadDWord();
        isClass = (big & kBigClassTag) != 0;
        index = big & ~kBigClassTag;
    } else if (tag & kClassTag) {
        isClass = true;
        index = tag & ~kClassTag;
    } else {
        index = tag;
    }

    // A plain reference: 0 is null; anything else must name an object entry that was already read.
    if (!newClass && !isClass) {
        if (index == kNullTag)
            return nullptr;
        if (index >= m_loadMap.size())
            failAt(start, CArchiveException::badIndex,
                   QStringLiteral("reference to object %1, but only %2 map entries were read")
                       .arg(index)
                       .arg(m_loadMap.size() - 1));
        if (!m_loadMap[index].object)
            failAt(start, CArchiveException::badIndex, QStringLiteral("map entry %1 is a class, not an object").arg(index));
        return m_loadMap[index].object;
    }

    uint32_t classIndex = index;
    if (newClass) {
        const uint16_t schema = ReadWord();
        const uint16_t nameLength = ReadWord();
        const QByteArray name = ReadBytes(nameLength);
        // Classes are found by the name's raw bytes. The entry needs a factory; its schema check
        // is optional.
        const std::optional<ArchiveClassRegistry::Entry> entry = m_classes->find(name);
        if (!entry || !entry->create)
            failAt(start, CArchiveException::badClass,
                   QStringLiteral("unknown class \"%1\"").arg(QString::fromLatin1(name)));
        if (entry->acceptsSchema && !entry->acceptsSchema(schema))
            failAt(start, CArchiveException::badSchema,
                   QStringLiteral("class \"%1\" does not read schema %2").arg(QString::fromLatin1(name)).arg(schema));
        // The class record takes an index before its object does, just as WriteObject numbers a
        // class and then its object.
        classIndex = nextMapIndex(start);
        m_loadMap.push_back({nullptr, entry->create, name, schema});
    } else if (classIndex == 0 || classIndex >= m_loadMap.size() || m_loadMap[classIndex].object) {
        failAt(start, CArchiveException::badIndex,
               classIndex < m_loadMap.size() && classIndex > 0
                   ? QStringLiteral("map entry %1 is an object, not a class").arg(classIndex)
                   : QStringLiteral("class tag for map entry %1, but only %2 entries were read")
                         .arg(classIndex)
                         .arg(m_loadMap.size() - 1));
    }

    if (m_loadDepth >= kMaxLoadDepth)
        failAt(start, CArchiveException::genericException,
               QStringLiteral("objects nested more than %1 deep").arg(kMaxLoadDepth));
    // The class entry is used before the object's entry is added (which may
    // move it); the object's entry takes a copy of its name and schema.
    const uint16_t schema = m_loadMap[classIndex].schema;
    // The factory's result is owned by a shared_ptr from here on, so it is released if anything
    // later throws.
    std::shared_ptr<CObject> object(m_loadMap[classIndex].create());
    if (!object)
        failAt(start, CArchiveException::badClass,
               QStringLiteral("class \"%1\" made no object").arg(QString::fromLatin1(m_loadMap[classIndex].className)));
    // Only checks that the object's index fits; the push_back below assigns that index.
    nextMapIndex(start);
    LoadEntry entry{object, {}, m_loadMap[classIndex].className, schema};
    // The object enters the map before its data is read, so a reference to it from inside its own
    // data resolves to it.
    m_loadMap.push_back(std::move(entry));

    // The object reads with its class record's schema; an enclosing object's
    // schema and depth are back in place afterwards, also when reading fails.
    struct LoadScope
    {
        uint32_t& schema;
        int& depth;
        uint32_t savedSchema;
        ~LoadScope()
        {
            schema = savedSchema;
            --depth;
        }
    } scope{m_objectSchema, m_loadDepth, m_objectSchema};
    // Counted after the scope exists, so the scope's decrement balances it even when Serialize
    // throws.
    ++m_loadDepth;
    m_objectSchema = schema;
    object->Serialize(*this);
    return object;
}

void CArchive::writeMapIndex(uint32_t index, bool isClass)
{
    // Example: class index 5 becomes the word 0x8005. Indices from 0x7FFF upward take the escape,
    // because 0x7FFF itself is the escape tag.
    if (index < kBigObjectTag) {
        WriteWord(uint16_t(isClass ? (kClassTag | index) : index));
    } else {
        WriteWord(kBigObjectTag);
        WriteDWord(isClass ? (kBigClassTag | index) : index);
    }
}

void CArchive::WriteObject(CObject* object)
{
    requireStoring();
    if (!object) {
        WriteWord(kNullTag);
        return;
    }
    // An object already written is stored as a back-reference to its index, and its data is not
    // written again.
    const auto known = m_storedObjects.constFind(object);
    if (known != m_storedObjects.constEnd()) {
        writeMapIndex(*known, false);
        return;
    }
    const ArchiveClass cls = object->GetArchiveClass();
    if (!cls.name)
        Fail(CArchiveException::badClass, QStringLiteral("object of a class that is not written to archives"));
    if (m_storeCount >= kMaxMapIndex)
        Fail(CArchiveException::badIndex, QStringLiteral("too many objects in one archive"));

    const QByteArray name(cls.name);
    const auto classIndex = m_storedClasses.constFind(name);
    // The first object of a class writes the class record: FFFF, the schema, the name length and
    // the name. Example: in a fresh archive, class A takes index 1 and its object index 2; a
    // second A object writes the tag 0x8001 and takes index 3.
    if (classIndex == m_storedClasses.constEnd()) {
        if (name.size() > 0xFFFF)
            Fail(CArchiveException::badClass, QStringLiteral("class name too long"));
        WriteWord(kNewClassTag);
        WriteWord(cls.schema);
        WriteWord(uint16_t(name.size()));
        WriteBytes(name);
        m_storedClasses.insert(name, m_storeCount++);
    } else {
        writeMapIndex(*classIndex, true);
    }
    // Recorded before Serialize, so the object's own data can refer back to it.
    m_storedObjects.insert(object, m_storeCount++);
    object->Serialize(*this);
}

void CArchive::failObjectClass(qint64 position, const CObject& object, const char* expected) const
{
    // Both names come from the code: the object's archive class name, or "?" if it has none, and
    // the expected name from typeid.
    const ArchiveClass cls = object.GetArchiveClass();
    failAt(position, CArchiveException::badClass,
           QStringLiteral("object of class \"%1\" where %2 was expected")
               .arg(QString::fromLatin1(cls.name ? cls.name : "?"), QString::fromLatin1(expected)));
}

// ---- Windows records ---------------------------------------------------------

WinApi::POINT CArchive::ReadPoint()
{
    // x, then y, each as int32.
    WinApi::POINT p;
    p.x = ReadInt32();
    p.y = ReadInt32();
    return p;
}

WinApi::RECT CArchive::ReadRect()
{
    WinApi::RECT r;
    r.left = ReadInt32();
    r.top = ReadInt32();
    r.right = ReadInt32();
    r.bottom = ReadInt32();
    return r;
}

WinApi::LOGPEN CArchive::ReadLogPen()
{
    WinApi::LOGPEN p;
    // The pen width is stored as a full point.
    p.lopnStyle = ReadDWord();
    p.lopnWidth = ReadPoint();
    p.lopnColor = ReadDWord();
    return p;
}

WinApi::LOGBRUSH CArchive::ReadLogBrush()
{
    WinApi::LOGBRUSH b;
    b.lbStyle = ReadDWord();
    b.lbColor = ReadDWord();
    b.lbHatch = ReadDWord();
    return b;
}

WinApi::WINDOWPLACEMENT CArchive::ReadWindowPlacement()
{
    WinApi::WINDOWPLACEMENT w;
    w.length = ReadDWord();
    w.flags = ReadDWord();
    w.showCmd = ReadDWord();
    w.ptMinPosition = ReadPoint();
    w.ptMaxPosition = ReadPoint();
    w.rcNormalPosition = ReadRect();
    return w;
}

void CArchive::readLogFontHead(WinApi::LOGFONT& f)
{
    // Five int32 fields and then eight single bytes: 28 bytes before the face name.
    f.lfHeight = ReadInt32();
    f.lfWidth = ReadInt32();
    f.lfEscapement = ReadInt32();
    f.lfOrientation = ReadInt32();
    f.lfWeight = ReadInt32();
    f.lfItalic = ReadByte();
    f.lfUnderline = ReadByte();
    f.lfStrikeOut = ReadByte();
    f.lfCharSet = ReadByte();
    f.lfOutPrecision = ReadByte();
    f.lfClipPrecision = ReadByte();
    f.lfQuality = ReadByte();
    f.lfPitchAndFamily = ReadByte();
}

WinApi::LOGFONT CArchive::ReadLogFont()
{
    WinApi::LOGFONT f;
    readLogFontHead(f);
    // The face name is a string when wide face names are on; otherwise it is a fixed 8-bit field
    // of WinApi::kFaceNameSize bytes in the archive's code page.
    WinApi::setFaceName(f, m_wideFaceNames ? ReadString() : ReadFixedAnsi(WinApi::kFaceNameSize));
    return f;
}

void CArchive::WritePoint(const WinApi::POINT& p)
{
    WriteInt32(p.x);
    WriteInt32(p.y);
}

void CArchive::WriteRect(const WinApi::RECT& r)
{
    WriteInt32(r.left);
    WriteInt32(r.top);
    WriteInt32(r.right);
    WriteInt32(r.bottom);
}

void CArchive::WriteLogPen(const WinApi::LOGPEN& p)
{
    WriteDWord(p.lopnStyle);
    WritePoint(p.lopnWidth);
    WriteDWord(p.lopnColor);
}

void CArchive::WriteLogBrush(const WinApi::LOGBRUSH& b)
{
    WriteDWord(b.lbStyle);
    WriteDWord(b.lbColor);
    WriteDWord(b.lbHatch);
}

void CArchive::WriteWindowPlacement(const WinApi::WINDOWPLACEMENT& w)
{
    WriteDWord(w.length);
    WriteDWord(w.flags);
    WriteDWord(w.showCmd);
    WritePoint(w.ptMinPosition);
    WritePoint(w.ptMaxPosition);
    WriteRect(w.rcNormalPosition);
}

void CArchive::writeLogFontHead(const WinApi::LOGFONT& f)
{
    WriteInt32(f.lfHeight);
    WriteInt32(f.lfWidth);
    WriteInt32(f.lfEscapement);
    WriteInt32(f.lfOrientation);
    WriteInt32(f.lfWeight);
    // The eight byte fields go out in one block, in the same order that readLogFontHead reads them
    // one at a time.
    const uint8_t flags[8] = {f.lfItalic,   f.lfUnderline,    f.lfStrikeOut,     f.lfCharSet,
                              f.lfOutPrecision, f.lfClipPrecision, f.lfQuality, f.lfPitchAndFamily};
    WriteBytes(QByteArrayView(flags, 8));
}

void CArchive::WriteLogFont(const WinApi::LOGFONT& f)
{
    writeLogFontHead(f);
    // Writing always uses the string form, whatever SetWideFaceNames holds, so the font reads back
    // only with wide face names on.
    WriteString(WinApi::faceName(f));
}
