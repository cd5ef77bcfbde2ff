/*
 * Builds the raw bytes the user-data tests feed in: little-endian integers, length-prefixed UTF-16
 * strings, tagged values, history and user records, and score archives. Other helpers write
 * streams into a compound file and read them back from a copy of its bytes. RecordingHost makes
 * itself the current user-data host for its lifetime and answers questions and logins from queues
 * while recording them. loopStreamChain damages a stream in place by editing a file's bytes.
 */
#include "tests/userdata/user_data_fixture.h"

#include "model/questions/database_qa.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

namespace UserDataTest {

QByteArray le16(int16_t value)
{
    QByteArray bytes(2, '\0');
    qToLittleEndian<int16_t>(value, bytes.data());
    return bytes;
}

QByteArray le32(int32_t value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian<int32_t>(value, bytes.data());
    return bytes;
}

QByteArray le64(uint64_t value)
{
    QByteArray bytes(8, '\0');
    qToLittleEndian<uint64_t>(value, bytes.data());
    return bytes;
}

// The length counts bytes with the terminator: "ab" gives le32(6), then 61 00 62 00 00 00. An
// empty text is the length 0 alone, with no terminator.
QByteArray str(const QString& text)
{
    if (text.isEmpty())
        return le32(0);
    QByteArray units;
    for (QChar c : text)
        units += le16(int16_t(c.unicode()));
    units += le16(0);
    return le32(int32_t(units.size())) + units;
}

QByteArray varBool(bool value)
{
    // A 16-bit tag, then true as -1 (all bits set) and false as 0.
    return le16(11) + le16(value ? -1 : 0);
}

QByteArray varInt(int32_t value)
{
    return le16(3) + le32(value);
}

uint64_t fileTime(const char* utc)
{
    QDateTime asUtc = QDateTime::fromString(QString::fromLatin1(utc), Qt::ISODate);
    EXPECT_TRUE(asUtc.isValid()) << utc;
    asUtc.setTimeSpec(Qt::UTC);
    // Milliseconds times 10000 gives 100-ns units, and the constant moves the count from the Unix
    // epoch to the FILETIME epoch; an unparsable text fails the test.
    return uint64_t(asUtc.toMSecsSinceEpoch()) * 10000ull + 116444736000000000ull;
}

QByteArray historyRecord(const QString& course, const QString& page, uint64_t start, uint64_t end)
{
    return str(course) + str(page) + le64(start) + le64(end);
}

QByteArray userRecord(const QString& password, int32_t version, const QString& lastBook)
{
    QByteArray text;
    for (QChar c : password) {
        const char16_t u = c.unicode();
        // Each UTF-16 unit is XORed with 0x5A, except 0x5A itself, which would become 0; for
        // example 'p' (0x70) is stored as 0x2A. The field is then padded with zeros to 256 bytes.
        text += le16(int16_t(u == 0x5A ? u : u ^ 0x5A));
    }
    text += QByteArray(256 - text.size(), '\0');
    return le32(264) + le32(version) + text + str(lastBook);
}

QByteArray scoreArchive(const QString& databasePath, const QList<Result>& results)
{
    CDatabaseQA database;
    database.path = databasePath;
    for (const Result& r : results) {
        auto result = std::make_unique<CResultQA>(r.ident, 1);
        result->score = r.score;
        result->retries = r.retries;
        database.results[r.ident] = std::move(result);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A failed store marks the test failed, yet whatever bytes were written are still returned.
    EXPECT_TRUE(database.StoreResultsToStream(buffer));
    return bytes;
}

void putStream(const Storage& root, const QString& path, const QByteArray& bytes)
{
    const QStringList parts = path.split(u'/');
    Storage storage = root;
    // Every part but the last names a storage, opened if present and created otherwise; the last
    // part names the stream, which replaces any existing one.
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        auto sub = storage.openStorage(parts[i], StorageAccess::ReadWrite);
        if (!sub.ok())
            sub = storage.createStorage(parts[i], CreateMode::FailIfExists);
        ASSERT_TRUE(sub.ok()) << sub.error().describe().toStdString();
        storage = sub.value();
    }
    auto stream = storage.createStream(parts.last(), CreateMode::Replace);
    ASSERT_TRUE(stream.ok()) << stream.error().describe().toStdString();
    ASSERT_EQ(stream.value()->write(bytes), bytes.size());
}

StorageTest::TreeDump treeOf(const QString& file)
{
    QBuffer device;
    device.setData(fileBytes(file));
    device.open(QIODevice::ReadOnly);
    auto opened = CompoundFile::open(&device, ReadMode::Strict);
    EXPECT_TRUE(opened.ok()) << opened.error().describe().toStdString();
    // A file that will not open records a failure and gives an empty dump.
    return opened.ok() ? StorageTest::dumpTree(opened.value()->root()) : StorageTest::TreeDump();
}

QByteArray streamBytes(const QString& file, const QString& path)
{
    // Read from a copy of the bytes, so that a store holding the file's lock does not stop it.
    QBuffer device;
    device.setData(fileBytes(file));
    device.open(QIODevice::ReadOnly);
    auto opened = CompoundFile::open(&device, ReadMode::Strict);
    if (!opened.ok())
        return {};
    const QStringList parts = path.split(u'/');
    Storage storage = opened.value()->root();
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        auto sub = storage.openStorage(parts[i], StorageAccess::ReadOnly);
        if (!sub.ok())
            return {};
        storage = sub.value();
    }
    auto stream = storage.openStream(parts.last(), StorageAccess::ReadOnly);
    if (!stream.ok())
        return {};
    QByteArray bytes = stream.value()->readAll();
    // An empty stream can read back as a null array; making it "" keeps an empty stream apart from
    // a missing one, which returns a null array.
    if (bytes.isNull())
        bytes = QByteArray("");
    return bytes;
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The destructor restores whichever host was current before, so hosts nest.
RecordingHost::RecordingHost() : m_previous(IUserDataHost::setCurrent(this)) {}

RecordingHost::~RecordingHost()
{
    IUserDataHost::setCurrent(m_previous);
}

UserDataAnswer RecordingHost::Ask(uint32_t messageId, const QString& text, UserDataQuestion kind)
{
    asked.append({messageId, text, kind});
    // Ok-only messages are answered at once without taking a queued answer; other questions take
    // the next queued answer, or No once the queue is empty.
    if (kind == UserDataQuestion::Ok)
        return UserDataAnswer::Ok;
    if (answers.empty())
        return UserDataAnswer::No;
    const UserDataAnswer answer = answers.front();
    answers.pop_front();
    return answer;
}

bool RecordingHost::RunLogInDialog(QString& loginName, QString& password)
{
    // The preset name is recorded; with no queued login, or one marked not ok, the call fails and
    // both strings are left unchanged.
    presets.append(loginName);
    if (logins.empty())
        return false;
    const Login login = logins.front();
    logins.pop_front();
    if (!login.ok)
        return false;
    loginName = login.name;
    password = login.password;
    return true;
}

QList<uint32_t> RecordingHost::ids() const
{
    QList<uint32_t> list;
    for (const Asked& a : asked)
        list.append(a.id);
    return list;
}

// The FAT entry of the first sector of the stream of that name and size
// made to point at itself: the chain loops, and the reader marks it damaged.
void loopStreamChain(QByteArray& file, const QString& name, quint32 size)
{
    QByteArray utf16;
    for (QChar c : name)
        utf16 += le16(int16_t(c.unicode()));
    // Header offset 48 holds the directory's first sector; sector n starts at byte 512 + n*512,
    // and the scan walks 128-byte entries from there to the end of the file.
    const uint32_t directoryStart = qFromLittleEndian<uint32_t>(file.constData() + 48);
    const qsizetype directory = 512 + qsizetype(directoryStart) * 512;
    for (qsizetype at = directory; at + 128 <= file.size(); at += 128) {
        if (!file.mid(at, 128).startsWith(utf16) || qFromLittleEndian<uint32_t>(file.constData() + at + 120) != size)
            continue;
        const uint32_t start = qFromLittleEndian<uint32_t>(file.constData() + at + 116);
        // Each 512-byte FAT sector holds 128 entries, so the FAT sector comes from the header list
        // at 76 + 4*(start/128) and the slot is start%128; start 130 gives the second listed
        // sector, slot 2.
        const uint32_t fatSector = qFromLittleEndian<uint32_t>(file.constData() + 76 + 4 * (start / 128));
        qToLittleEndian<uint32_t>(start, file.data() + 512 + qsizetype(fatSector) * 512 + 4 * (start % 128));
        return;
    }
    ADD_FAILURE() << "no such stream";
}

} // namespace UserDataTest
