// ctest-label: platform
#include "platform/archive/archive.h"
#include "platform/winapi/code_page.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

// Bytes from a string of hexadecimal pairs ("FF FE 01").
QByteArray hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Runs the callback against an archive that stores into a fresh byte array, then returns those
// bytes. A test can then compare a written layout with a hex literal. A pointer to a QByteArray
// makes a storing archive, and a QByteArray by value makes a loading one.
QByteArray stored(const std::function<void(CArchive&)>& write)
{
    QByteArray bytes;
    CArchive ar(&bytes);
    write(ar);
    return bytes;
}

// A serialisable class with one int32; counts its live objects so a test can
// tell that a failed load left nothing behind.
class TestItem : public CObject
{
public:
    // Every constructor raises this count, since the int constructor delegates to the default one,
    // and the destructor lowers it. The count is zero only when no TestItem is alive, and
    // MalformedArchivesFailCleanly checks that after each case.
    static inline int live = 0;
    TestItem() { ++live; }
    explicit TestItem(int32_t v)
        : TestItem()
    {
        value = v;
    }
    ~TestItem() override { --live; }
    // The name and schema are written with the first object of the class. When loading, the name
    // is looked up in the registry set on the archive to make the object, and the schema is
    // checked there.
    ArchiveClass GetArchiveClass() const override { return {"CItem", 1}; }
    // One method serves both directions, with IsStoring choosing between them. This keeps the
    // written fields and the read fields in the same order.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar.WriteInt32(value);
        else
            value = ar.ReadInt32();
    }
    int32_t value = 0;
};

// A second class with schema 3 that remembers the schema it was read with.
class OtherItem : public CObject
{
public:
    explicit OtherItem(uint8_t v = 0)
        : value(v)
    {
    }
    ArchiveClass GetArchiveClass() const override { return {"COther", 3}; }
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar.WriteByte(value);
        } else {
            // The schema is captured during the load. The array test uses it to show that loading
            // sets the schema stored with this object's class (3) while its data is read, even
            // though the caller had set 42.
            schemaSeen = ar.GetObjectSchema();
            value = ar.ReadByte();
        }
    }
    uint8_t value = 0;
    uint32_t schemaSeen = 0;
};

// StrictItem inherits TestItem's int32 data and live count but carries its own name and schema 2.
// The fixture's check accepts only schemas 1 and 2, so a stored schema 3 fails with badSchema.
class StrictItem : public TestItem
{
public:
    ArchiveClass GetArchiveClass() const override { return {"CStrict", 2}; }
};

// An object that holds one more object of any class: a chain.
class NestItem : public CObject
{
public:
    ArchiveClass GetArchiveClass() const override { return {"CNest", 1}; }
    // A null inner is written as the null tag (0000 in the tests), and reading that tag ends a
    // chain.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar.WriteObject(inner.get());
        else
            inner = ar.ReadObject();
    }
    std::shared_ptr<CObject> inner;
};

class ArchiveTest : public ::testing::Test
{
protected:
    // Each test gets its own registry holding the four classes, and reads see it only through
    // SetClassRegistry. The lambda given with StrictItem decides which stored schemas load.
    ArchiveTest()
    {
        classes.add<NestItem>();
        classes.add<TestItem>();
        classes.add<OtherItem>();
        classes.add<StrictItem>([](uint16_t schema) { return schema == 1 || schema == 2; });
    }

    ArchiveClassRegistry classes;
};

} // namespace

TEST(ArchiveFields, FixedWidthFieldsAreLittleEndian)
{
    const QByteArray bytes = stored([](CArchive& ar) {
        ar.WriteByte(0xAB);
        ar.WriteWord(0x1234);
        ar.WriteInt32(-2);
        ar.WriteQWord(0x0102030405060708ull);
        ar.WriteDouble(1.0);
    });
    EXPECT_EQ(bytes, hex("AB 3412 FEFFFFFF 0807060504030201 000000000000F03F"));

    CArchive ar(bytes);
    EXPECT_EQ(ar.ReadByte(), 0xAB);
    EXPECT_EQ(ar.ReadWord(), 0x1234);
    EXPECT_EQ(ar.ReadInt32(), -2);
    EXPECT_EQ(ar.ReadQWord(), 0x0102030405060708ull);
    EXPECT_EQ(ar.ReadDouble(), 1.0);
    // Reading every field ends exactly at the last byte, so there is no padding between fields.
    EXPECT_EQ(ar.GetPosition(), bytes.size());
}

// A count below 0xFFFF takes one word, and the word FFFF is an escape to a following dword. So
// 0xFFFF itself needs the long form FFFF then FFFF0000, and 0x12345 becomes FFFF then 45 23 01 00.
TEST(ArchiveFields, CountsEscapeToADWord)
{
    const struct {
        uint32_t count;
        const char* bytes;
    } cases[] = {
        {0, "0000"},
        {0xFFFE, "FEFF"},
        {0xFFFF, "FFFF FFFF0000"},
        {0x12345, "FFFF 45230100"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(stored([&](CArchive& ar) { ar.WriteCount(c.count); }), hex(c.bytes)) << c.count;
        CArchive ar(hex(c.bytes));
        EXPECT_EQ(ar.ReadCount(), c.count);
    }
}

TEST(ArchiveStrings, EveryLengthFormMatchesTheLayout)
{
    const auto units = [](qsizetype n) { return QString(n, QLatin1Char('a')); };
    // Builds n units of 'a' as UTF-16LE, two bytes each, to follow a length prefix.
    const auto data = [](qsizetype n) {
        QByteArray b;
        for (qsizetype i = 0; i < n; ++i)
            b.append("a\0", 2);
        return b;
    };
    // Every Unicode string starts with FF FE FF, followed by the length in UTF-16 units. The
    // length is one byte up to 0xFE, then FF plus a word up to 0xFFFD, then FF FFFF plus a dword.
    // 0xFFFE units already need the dword form.
    const struct {
        const char* what;
        QString text;
        QByteArray bytes;
    } cases[] = {
        {"empty", QString(), hex("FF FEFF 00")},
        {"two units", QStringLiteral("AB"), hex("FF FEFF 02 4100 4200")},
        {"surrogate pair counts two units", QStringLiteral("\U0001F600"), hex("FF FEFF 02 3DD8 00DE")},
        {"254 units in one byte", units(254), hex("FF FEFF FE") + data(254)},
        {"255 units need a word", units(255), hex("FF FEFF FF FF00") + data(255)},
        {"300 units", units(300), hex("FF FEFF FF 2C01") + data(300)},
        {"0xFFFD units in a word", units(0xFFFD), hex("FF FEFF FF FDFF") + data(0xFFFD)},
        {"0xFFFE units need a dword", units(0xFFFE), hex("FF FEFF FF FFFF FEFF0000") + data(0xFFFE)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(stored([&](CArchive& ar) { ar.WriteString(c.text); }), c.bytes) << c.what;
        CArchive ar(c.bytes);
        EXPECT_EQ(ar.ReadString(), c.text) << c.what;
        EXPECT_EQ(ar.GetPosition(), c.bytes.size()) << c.what;
    }
}

TEST(ArchiveStrings, EightBitFormsUseTheCodePage)
{
    // Eight-bit text is encoded and decoded with the archive's code page. In the Western page the
    // euro sign is the single byte 80, so "A€" is written as the length 02 followed by 41 80.
    const auto withCodePage = [](CArchive& ar) { ar.SetCodePage(WinApi::CodePage::Western); };
    EXPECT_EQ(stored([&](CArchive& ar) {
                  withCodePage(ar);
                  ar.WriteAnsiString(QStringLiteral("A\u20AC"));
              }),
              hex("02 4180"));

    // Without the FF FEFF marker, ReadString treats the bytes as 8-bit text. Its lengths use the
    // same byte, word and dword escapes. After the marker, a dword of FFFFFFFF escapes once more
    // to a qword length.
    const struct {
        const char* what;
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"short", hex("03 416280"), QStringLiteral("Ab\u20AC")},
        {"word length", hex("FF 0300 414243"), QStringLiteral("ABC")},
        {"dword length", hex("FF FFFF 02000000 4142"), QStringLiteral("AB")},
        {"qword length after the marker", hex("FF FEFF FF FFFF FFFFFFFF 0200000000000000 4100 4200"),
         QStringLiteral("AB")},
    };
    for (const auto& c : cases) {
        CArchive ar(c.bytes);
        withCodePage(ar);
        EXPECT_EQ(ar.ReadString(), c.text) << c.what;
        EXPECT_EQ(ar.GetPosition(), c.bytes.size()) << c.what;
    }

    // WriteFixedAnsi writes exactly 4 bytes and ends with a zero, so only 3 characters fit. Here
    // "Äbc" is kept and "def" is dropped.
    const QByteArray fixed = stored([&](CArchive& ar) {
        withCodePage(ar);
        ar.WriteFixedAnsi(QStringLiteral("\u00C4bcdef"), 4);
    });
    EXPECT_EQ(fixed, hex("C4626300"));
    // ReadFixedAnsi consumes all 4 bytes but stops the text at the first zero. C4 62 00 63 gives
    // "Äb", and the next read returns 41, showing that the 63 after the zero was skipped.
    CArchive ar(hex("C4620063") + hex("41"));
    withCodePage(ar);
    EXPECT_EQ(ar.ReadFixedAnsi(4), QStringLiteral("\u00C4b"));
    EXPECT_EQ(ar.ReadByte(), 0x41);
}

TEST_F(ArchiveTest, ObjectArrayWithBackReferenceMatchesTheLayout)
{
    auto a = std::make_shared<TestItem>(5);
    auto b = std::make_shared<TestItem>(6);
    auto c = std::make_shared<OtherItem>(7);
    const std::vector<std::shared_ptr<CObject>> objects = {a, b, a, nullptr, c};

    // Trace of map indices: the tag FFFF introduces a new class with a schema word, a name length
    // and the name, and that class takes index 1. Object a takes 2. Object b refers to its class
    // by the tag 0x8000|1, stored as 0180, and takes 3. The second a is the plain word 2, and null
    // is 0. COther's class takes 4 and c takes 5.
    const QByteArray expected = hex("0500"                                // count
                                    "FFFF 0100 0500 434974656D 05000000"  // class CItem (1), a (2)
                                    "0180 06000000"                       // b (3) of class 1
                                    "0200"                                // a again
                                    "0000"                                // null
                                    "FFFF 0300 0600 434F74686572 07");    // class COther (4), c (5)
    EXPECT_EQ(stored([&](CArchive& ar) { ar.WriteObjectArray(objects); }), expected);

    CArchive ar(expected);
    ar.SetClassRegistry(&classes);
    // A schema set by the caller before loading. The test checks that it reads 42 again after the
    // array, even though OtherItem saw 3 inside its Serialize.
    ar.SetObjectSchema(42);
    const std::vector<std::shared_ptr<CObject>> read = ar.ReadObjectArray();
    ASSERT_EQ(read.size(), 5u);
    EXPECT_EQ(read[0], read[2]);
    EXPECT_NE(read[0], read[1]);
    EXPECT_EQ(read[3], nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<TestItem>(read[0])->value, 5);
    EXPECT_EQ(std::dynamic_pointer_cast<TestItem>(read[1])->value, 6);
    const auto other = std::dynamic_pointer_cast<OtherItem>(read[4]);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->value, 7);
    EXPECT_EQ(other->schemaSeen, 3u);
    EXPECT_EQ(ar.GetObjectSchema(), 42u);
    EXPECT_EQ(ar.GetPosition(), expected.size());
}

TEST_F(ArchiveTest, LargeMapIndicesUseTheEscape)
{
    // CItem takes map index 1 and its objects 2 .. 0x7FFF; COther's class then gets 0x8000.
    std::vector<std::shared_ptr<CObject>> objects;
    for (int i = 0; i < 0x7FFE; ++i)
        objects.push_back(std::make_shared<TestItem>(i));
    objects.push_back(std::make_shared<OtherItem>(1)); // class 0x8000, object 0x8001
    objects.push_back(std::make_shared<OtherItem>(2)); // class 0x8000 in the long form, object 0x8002
    objects.push_back(objects[0x7FFD]);                // object 0x7FFF: long form
    objects.push_back(objects[0x7FFC]);                // object 0x7FFE: still a word
    objects.push_back(objects[0x7FFE]);                // object 0x8001: long form

    const QByteArray bytes = stored([&](CArchive& ar) { ar.WriteObjectArray(objects); });
    // FF7F is the escape word for a long index, followed by a dword. A class tag that no longer
    // fits 15 bits is written as the dword 0x80000000|0x8000 (bytes 00800080). Back-references to
    // 0x7FFF and 0x8001 also take the dword, while 0x7FFE still fits in the word FE7F.
    const QByteArray tail = hex("FFFF 0300 0600 434F74686572 01"
                                "FF7F 00800080 02"
                                "FF7F FF7F0000"
                                "FE7F"
                                "FF7F 01800000");
    // Only the tail is compared, because the 0x7FFE TestItems before it are too many to spell out.
    EXPECT_TRUE(bytes.endsWith(tail));

    CArchive ar(bytes);
    ar.SetClassRegistry(&classes);
    const auto read = ar.ReadObjectArray();
    ASSERT_EQ(read.size(), objects.size());
    EXPECT_EQ(read[0x8000], read[0x7FFD]);
    EXPECT_EQ(read[0x8001], read[0x7FFC]);
    EXPECT_EQ(read[0x8002], read[0x7FFE]);
    EXPECT_EQ(std::dynamic_pointer_cast<OtherItem>(read[0x7FFF])->value, 2);
    EXPECT_EQ(std::dynamic_pointer_cast<TestItem>(read[0x7FFD])->value, 0x7FFD);
}

TEST_F(ArchiveTest, MalformedArchivesFailCleanly)
{
    using Cause = CArchiveException::Cause;
    enum Reader { String, Objects, Items };
    // Each case names the reader to run, the cause it must raise and the position the exception
    // reports. Example: in "class tag naming an object", the first object ends at 17 (2 count + 2
    // tag + 2 schema + 2 name length + 5 name + 4 value). There the tag 0280 points at index 2,
    // which holds an object rather than a class.
    const struct {
        const char* what;
        QByteArray bytes;
        Reader reader;
        Cause cause;
        qint64 position;
    } cases[] = {
        {"string cut short", hex("FF FEFF 05 4100"), String, Cause::endOfFile, 0},
        {"length cut short", hex("FF FE"), String, Cause::endOfFile, 1},
        {"8-bit string cut short", hex("0A 414243"), String, Cause::endOfFile, 0},
        {"huge dword length", hex("FF FEFF FF FFFF FFFFFF7F 4100"), String, Cause::endOfFile, 0},
        {"huge qword length", hex("FF FFFF FFFFFFFF FFFFFFFFFFFFFFFF 41"), String, Cause::endOfFile, 0},
        {"second Unicode marker", hex("FF FEFF FF FEFF 4100"), String, Cause::genericException, 6},
        {"count beyond the data", hex("FFFF FFFFFF0F 0000"), Objects, Cause::endOfFile, 6},
        {"fewer objects than counted", hex("0300 0000"), Objects, Cause::endOfFile, 2},
        {"unknown class name", hex("0100 FFFF 0100 0400 43426164"), Objects, Cause::badClass, 2},
        {"class name beyond the data", hex("0100 FFFF 0100 FF00 43"), Objects, Cause::endOfFile, 8},
        {"class tag never recorded", hex("0100 0580"), Objects, Cause::badIndex, 2},
        {"class tag zero", hex("0100 0080"), Objects, Cause::badIndex, 2},
        {"class tag naming an object", hex("0200 FFFF 0100 0500 434974656D 05000000 0280"), Objects, Cause::badIndex, 17},
        {"long class tag never recorded", hex("0100 FF7F 09000080"), Objects, Cause::badIndex, 2},
        {"back-reference out of range", hex("0100 0700"), Objects, Cause::badIndex, 2},
        {"long back-reference out of range", hex("0100 FF7F 00000100"), Objects, Cause::badIndex, 2},
        {"back-reference to a class", hex("0200 FFFF 0100 0500 434974656D 05000000 0100"), Objects, Cause::badIndex, 17},
        {"object data cut short", hex("0100 FFFF 0100 0500 434974656D 0500"), Objects, Cause::endOfFile, 13},
        {"schema the class refuses", hex("0100 FFFF 0300 0700 43537472696374 01000000"), Objects, Cause::badSchema, 2},
        {"object of another class", hex("0100 FFFF 0300 0600 434F74686572 07"), Items, Cause::badClass, 2},
    };
    for (const auto& c : cases) {
        {
            CArchive ar(c.bytes);
            ar.SetClassRegistry(&classes);
            try {
                if (c.reader == String)
                    ar.ReadString();
                else if (c.reader == Objects)
                    ar.ReadObjectArray();
                else
                    ar.ReadObjectArray<TestItem>();
                ADD_FAILURE() << c.what << ": no error";
            } catch (const CArchiveException& e) {
                EXPECT_EQ(e.m_cause, c.cause) << c.what << ": " << e.what();
                EXPECT_EQ(e.m_position, c.position) << c.what << ": " << e.what();
                EXPECT_FALSE(e.m_reason.isEmpty()) << c.what;
            }
        }
        // This is checked after the inner block has destroyed the archive. A TestItem made before
        // the failure is counted here only if something still holds it.
        EXPECT_EQ(TestItem::live, 0) << c.what << ": objects made before the failure were kept";
    }
}

TEST_F(ArchiveTest, NestingIsBoundedSoAHostileChainCannotExhaustTheStack)
{
    // A chain of the given depth is one CNest class record, then depth-1 references to that class
    // by the tag 0180, then a null that ends it. Every level therefore has class CNest, which is
    // why the walk below can use static_pointer_cast.
    const auto chain = [](int depth) {
        QByteArray bytes = hex("FFFF 0100 0500 434E657374");
        for (int i = 1; i < depth; ++i)
            bytes += hex("0180");
        return bytes + hex("0000");
    };
    {
        CArchive ar(chain(100));
        ar.SetClassRegistry(&classes);
        std::shared_ptr<CObject> outer = ar.ReadObjectOf<NestItem>();
        int depth = 0;
        for (auto o = outer; o; o = std::static_pointer_cast<NestItem>(o)->inner)
            ++depth;
        EXPECT_EQ(depth, 100);
    }
    // 200000 levels must end in genericException rather than a load that recurses that many times
    // through ReadObject and Serialize.
    CArchive ar(chain(200000));
    ar.SetClassRegistry(&classes);
    try {
        ar.ReadObject();
        ADD_FAILURE() << "no error";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::genericException);
    }
}

namespace {

// A device that cannot tell its size, as a pipe or socket.
class StreamDevice : public QIODevice
{
public:
    explicit StreamDevice(QByteArray data)
        : m_data(std::move(data))
    {
        open(QIODevice::ReadOnly);
    }
    // As a sequential device it reports no size, so the archive cannot tell how many bytes remain
    // and BytesLeft is empty.
    bool isSequential() const override { return true; }

protected:
    // Copies whatever is left, up to size. At the end it returns -1, which QIODevice takes as end
    // of data or an error.
    qint64 readData(char* data, qint64 size) override
    {
        const qint64 n = std::min<qint64>(size, m_data.size() - m_offset);
        if (n <= 0)
            return -1;
        std::memcpy(data, m_data.constData() + m_offset, size_t(n));
        m_offset += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_data;
    qint64 m_offset = 0;
};

// A device whose writes fail after a number of bytes, as a full disk.
class FailingDevice : public QBuffer
{
public:
    explicit FailingDevice(qint64 limit)
        : m_limit(limit)
    {
        open(QIODevice::WriteOnly);
    }

protected:
    // A write is refused as a whole if it would end past m_limit. With a limit of 5, a dword at 0
    // succeeds, but a word at 4 would end at 6 and fails with nothing written.
    qint64 writeData(const char* data, qint64 size) override
    {
        if (pos() + size > m_limit)
            return -1;
        return QBuffer::writeData(data, size);
    }

private:
    qint64 m_limit;
};

} // namespace

TEST(ArchiveDevices, AHugeLengthOnAStreamFailsWithoutAllocatingIt)
{
    // Trace: the qword 00 00 00 00 00 10 00 00 read little-endian is 0x0000100000000000 units.
    // That is after the marker and the byte, word and dword escapes.
    StreamDevice device(hex("FF FEFF FF FFFF FFFFFFFF 0000000000100000 4100 4200")); // 2^44 units
    CArchive ar(&device, CArchive::load);
    EXPECT_FALSE(ar.BytesLeft().has_value());
    try {
        ar.ReadString();
        ADD_FAILURE() << "no error";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
    }
}

// Misuse and failed writes raise CArchiveException. A refused device write gives genericException
// at the position where that write began (4, after the dword). Reading from a storing archive
// gives writeOnly, and writing to a loading archive gives readOnly.
TEST(ArchiveDevices, MisuseAndFailedWritesRaise)
{
    FailingDevice device(5);
    CArchive out(&device, CArchive::store);
    out.WriteDWord(1);
    try {
        out.WriteWord(2);
        ADD_FAILURE() << "no error";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::genericException);
        EXPECT_EQ(e.m_position, 4);
    }
    try {
        out.ReadByte();
        ADD_FAILURE() << "no error";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::writeOnly);
    }
    CArchive in(QByteArray("x"));
    try {
        in.WriteByte(1);
        ADD_FAILURE() << "no error";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::readOnly);
    }
    // An object whose class is not meant for archives cannot be written.
    CObject plain;
    QByteArray bytes;
    CArchive store(&bytes);
    EXPECT_THROW(store.WriteObject(&plain), CArchiveException);
}

namespace {

// A buffer that gives every byte read plus one, as a device that decodes.
class ShiftingBuffer : public QBuffer
{
protected:
    // One is added to each byte after QBuffer has copied it. Values seen by the archive therefore
    // show whether it read through readData or straight from the buffer's data.
    qint64 readData(char* data, qint64 size) override
    {
        const qint64 n = QBuffer::readData(data, size);
        for (qint64 i = 0; i < n; ++i)
            ++data[i];
        return n;
    }
};

} // namespace

TEST(ArchiveDevices, ABufferIsLeftWhereTheReadsEnded)
{
    // Sizes: AA (1), 0102 (2), 03040506 (4), a marked string of two units (8) and 07 (1) make 16
    // bytes. The string starts at 7 and ends at 15.
    const QByteArray bytes = hex("AA 0102 03040506 FF FEFF 02 4100 4200 07");
    // A load that stops early, one that reads all, and one that runs out
    // (the buffer is then at its end, as a read through it leaves it).
    const struct
    {
        const char* what;
        qint64 start;
        std::function<void(CArchive&)> read;
        qint64 end;
    } cases[] = {
        {"two fields", 0, [](CArchive& ar) { ar.ReadByte(); ar.ReadWord(); }, 3},
        {"from an offset", 3, [](CArchive& ar) { EXPECT_EQ(ar.ReadDWord(), 0x06050403u); }, 7},
        {"a string and the rest", 7, [](CArchive& ar) { EXPECT_EQ(ar.ReadString(), QStringLiteral("AB")); ar.ReadByte(); },
         bytes.size()},
        {"past the end", 7, [](CArchive& ar) { ar.ReadString(); ar.ReadWord(); }, bytes.size()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QBuffer buffer;
        buffer.setData(bytes);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        ASSERT_TRUE(buffer.seek(c.start));
        try {
            CArchive ar(&buffer, CArchive::load);
            // On a seekable buffer the bytes left are its size minus the start, e.g. 16 - 3 = 13
            // for "from an offset".
            EXPECT_EQ(ar.BytesLeft(), bytes.size() - c.start);
            c.read(ar);
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
            EXPECT_EQ(e.m_position, 15);
        }
        // Checked after the archive is gone. The buffer sits just past the last byte the archive
        // read, not further on.
        EXPECT_EQ(buffer.pos(), c.end);
        // The device reads on from there.
        EXPECT_EQ(buffer.readAll(), bytes.mid(c.end));
    }
}

TEST(ArchiveDevices, ABufferThatChangesWhatItReadsIsReadThroughItsReads)
{
    ShiftingBuffer buffer;
    buffer.setData(hex("00 1020"));
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    CArchive ar(&buffer, CArchive::load);
    EXPECT_EQ(ar.ReadByte(), 1);
    // The bytes 00 10 20 are read as 01 11 21, so the byte is 1 and the little-endian word is
    // 0x2111.
    EXPECT_EQ(ar.ReadWord(), 0x2111);
}
