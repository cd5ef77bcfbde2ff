// ctest-label: userfile
// Saves that never lose data: a disk that fills up part-way through a save,
// a throw in the middle of a slot, and both answers to the fatal-access
// question. The file on disk holds the state before a slot or after it.

#include "model/questions/database_qa.h"
#include "platform/archive/archive.h"
#include "platform/save/safe_save.h"
#include "platform/save/save_write_fault.h"
#include "tests/userdata/user_data_fixture.h"
#include "userdata/user_data_storage.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <stdexcept>

using namespace UserDataTest;

namespace {

// Only two elements carry a stored prefix. The text input is written as a text record, and the
// image goes through SaveElementObject; the throw test expects the question to name the image in
// lower case.
const QString kPage = QStringLiteral("<body><input id='txtName' value='typed'><img id='pictA'></body>");

// A page element whose saving throws, as a failing page engine would.
class ThrowingStore : public CUserDataStorage
{
public:
    // Throws for every element object, so SavePageData on a page with any object element fails
    // partway through writing the new copy.
    bool SaveElementObject(const QString& name, const HtmlElement&, QIODevice&) override
    {
        throw std::runtime_error("the page engine failed on " + name.toStdString());
    }
};

class ThrowingResult : public CResultQA
{
public:
    ThrowingResult() : CResultQA(QStringLiteral("bad"), 1) {}
    // Fails the archive only while storing, before the base data is written, so loading is
    // untouched and a save stops inside the results map.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar.Fail(CArchiveException::genericException, QStringLiteral("injected"));
        CResultQA::Serialize(ar);
    }
};

// One writing operation plus a check of its effect on disk; run returns what the operation
// reports, or IsOpen for operations that return nothing.
struct Slot
{
    const char* name;
    // The second argument is the path of the other user file, used only by the MergeUserFile slot.
    std::function<bool(CUserDataStorage&, const QString& otherFile)> run;
    // What the file holds afterwards when the slot succeeded.
    std::function<bool(const QString& file)> landed;
};

class DataLossTest : public testing::Test
{
protected:
    // Builds u.dat with password "pw", one history record, a score archive and page data for C1.
    // It also builds other.dat with a score archive for C7 only, so a merge adds a stream that
    // landed can detect.
    void SetUp() override
    {
        path = dir.filePath(QStringLiteral("u.dat"));
        other = dir.filePath(QStringLiteral("other.dat"));
        auto file = CompoundFile::create(path);
        ASSERT_TRUE(file.ok());
        putStream(file.value()->root(), QStringLiteral("User/Data"), userRecord(QStringLiteral("pw"), 2, QStringLiteral("C1")));
        putStream(file.value()->root(), QStringLiteral("User/History2"),
                  historyRecord(QStringLiteral("C1"), QStringLiteral("p1"), fileTime("2024-01-01T10:00:00"),
                                fileTime("2024-01-01T10:00:05")));
        putStream(file.value()->root(), QStringLiteral("C1/ ScoreDbg5"), scoreArchive(QStringLiteral("c1.qadb"), {{QStringLiteral("q"), 1, 1}}));
        putStream(file.value()->root(), QStringLiteral("C1/p1/Data"), le32(2) + le32(0));
        // A 9000-byte filler makes the file large enough that the fault sweep below gets several
        // write offsets to fail at.
        putStream(file.value()->root(), QStringLiteral("C1/Big"), QByteArray(9000, 'b'));
        ASSERT_TRUE(file.value()->close().ok());
        auto second = CompoundFile::create(other);
        putStream(second.value()->root(), QStringLiteral("C7/ ScoreDbg5"), scoreArchive(QStringLiteral("c7.qadb"), {}));
        ASSERT_TRUE(second.value()->close().ok());
    }
    // Clears faults even when an assertion ended the test early, so no later test starts with a
    // fault armed.
    void TearDown() override { SafeSave::Testing::ClearFaults(); }

    // Each landed check reads a stream only its slot writes: a new C2 score, page p2's data, a
    // history grown to two 36-byte records (the fixture's one plus the appended one), the merged
    // C7 score, or the user record with the new password.
    static std::vector<Slot> writingSlots()
    {
        return {
            {"SaveScore",
             [](CUserDataStorage& s, const QString&) {
                 CDatabaseQA database;
                 database.path = QStringLiteral("new.qadb");
                 return s.SaveScore(QStringLiteral("C2"), database);
             },
             [](const QString& f) { return !streamBytes(f, QStringLiteral("C2/ ScoreDbg5")).isNull(); }},
            {"SavePageData",
             [](CUserDataStorage& s, const QString&) {
                 s.SavePageData(QStringLiteral("C1"), QStringLiteral("p2"), HtmlDocument::fromText(kPage));
                 return s.IsOpen();
             },
             [](const QString& f) { return !streamBytes(f, QStringLiteral("C1/p2/Data")).isNull(); }},
            {"AppendHistory",
             [](CUserDataStorage& s, const QString&) {
                 s.AppendHistory(QStringLiteral("C1"), QStringLiteral("p9"));
                 return s.IsOpen();
             },
             [](const QString& f) { return streamBytes(f, QStringLiteral("User/History2")).size() == 2 * 36; }},
            {"MergeUserFile", [](CUserDataStorage& s, const QString& o) { return s.MergeUserFile(o); },
             [](const QString& f) { return !streamBytes(f, QStringLiteral("C7/ ScoreDbg5")).isNull(); }},
            {"SetPassword", [](CUserDataStorage& s, const QString&) { return s.SetPassword(QStringLiteral("new")); },
             [](const QString& f) {
                 return streamBytes(f, QStringLiteral("User/Data")) == userRecord(QStringLiteral("new"), 2, QStringLiteral("C1"));
             }},
        };
    }

    QTemporaryDir dir;
    QString path;
    QString other;
    RecordingHost host;
};

TEST_F(DataLossTest, FullDiskPartWayThroughTheSaveKeepsTheOldFile)
{
    const QByteArray original = fileBytes(path);
    for (const Slot& slot : writingSlots()) {
        SCOPED_TRACE(slot.name);
        // The new file is about as large as the old one (a few sectors more or
        // less); fail at points all across it.
        for (qint64 limit = 0; limit < original.size() - 2048; limit += 1031) {
            // Example: were the file 12288 bytes, limit would take 0, 1031, up to 9279, ten
            // offsets, stopping before 10240; the odd step puts each failing offset at a shifting
            // position.
            SCOPED_TRACE(limit);
            CUserDataStorage store;
            ASSERT_TRUE(store.OpenWithPassword(path, QStringLiteral("pw")));
            // The host lives across iterations, so its recorded questions are cleared each time.
            host.asked.clear();
            SafeSave::Testing::InjectWriteFault(ENOSPC, limit);
            slot.run(store, other);
            // Cleared before the retry, so the second run and the restore write normally.
            SafeSave::Testing::ClearFaults();
            // Exactly one question per failed save, whatever the slot or offset.
            ASSERT_EQ(host.ids(), QList<uint32_t>{9138});
            EXPECT_TRUE(host.asked.front().text.contains(QStringLiteral("no space left")))
                << host.asked.front().text.toStdString();
            // The failed save left the file byte for byte as before.
            EXPECT_EQ(fileBytes(path), original);
            // Answered No: the file is open again as it was saved last, and the next slot lands.
            ASSERT_TRUE(store.IsOpen());
            slot.run(store, other);
            store.Close();
            EXPECT_TRUE(slot.landed(path));
            // Puts the original bytes back so every offset starts from the same file, and the next
            // landed check cannot pass on an earlier run's write.
            ASSERT_TRUE(SafeSave::SaveBytes(path, original).reason == SafeSave::Reason::None);
        }
    }
}

// With Yes answered, the host gets one close request, the store closes, later writes fail, and the
// disk keeps the state of the last save that succeeded.
TEST_F(DataLossTest, AnsweringYesClosesAndKeepsTheLastSavedState)
{
    CUserDataStorage store;
    ASSERT_TRUE(store.OpenWithPassword(path, QStringLiteral("pw")));
    // Saved before the snapshot, so the expected bytes are this append's result rather than the
    // fixture's file.
    store.AppendHistory(QStringLiteral("C1"), QStringLiteral("saved"));
    const QByteArray saved = fileBytes(path);
    SafeSave::Testing::InjectWriteFault(ENOSPC, 0);
    host.answers = {UserDataAnswer::Yes};
    EXPECT_FALSE(store.SetPassword(QStringLiteral("lost")));
    SafeSave::Testing::ClearFaults();
    EXPECT_EQ(host.closeRequests, 1);
    EXPECT_FALSE(store.IsOpen());
    EXPECT_FALSE(store.SetPassword(QStringLiteral("later"))); // nothing open any more
    EXPECT_EQ(fileBytes(path), saved);
}

// The exception reaches the caller of SavePageData, yet the host has already been asked one
// Ok-kind question naming the element.
TEST_F(DataLossTest, ThrowInsideTheFormValuesLeavesTheFileAsItWas)
{
    const QByteArray original = fileBytes(path);
    {
        // The inner block ends the store's life before the file is compared, so whatever the store
        // does on destruction is included in the check.
        ThrowingStore store;
        ASSERT_TRUE(store.OpenWithPassword(path, QStringLiteral("pw")));
        EXPECT_THROW(store.SavePageData(QStringLiteral("C1"), QStringLiteral("p1"), HtmlDocument::fromText(kPage)),
                     std::runtime_error);
        ASSERT_EQ(host.ids(), QList<uint32_t>{9138});
        EXPECT_EQ(host.asked.front().kind, UserDataQuestion::Ok);
        EXPECT_TRUE(host.asked.front().text.contains(QStringLiteral("pictA").toLower()));
    }
    EXPECT_EQ(fileBytes(path), original);
}

// Only the "bad" result fails. The save reports false and asks a Yes/No/Stop question, and the
// store stays open under the host's default answer. The file still matches the original after the
// store is gone.
TEST_F(DataLossTest, ThrowInsideTheResultsArchiveLeavesTheFileAsItWas)
{
    const QByteArray original = fileBytes(path);
    {
        CUserDataStorage store;
        ASSERT_TRUE(store.OpenWithPassword(path, QStringLiteral("pw")));
        CDatabaseQA database;
        database.results[QStringLiteral("good")] = std::make_unique<CResultQA>(QStringLiteral("good"), 1);
        database.results[QStringLiteral("bad")] = std::make_unique<ThrowingResult>();
        EXPECT_FALSE(store.SaveScore(QStringLiteral("C1"), database));
        ASSERT_EQ(host.ids(), QList<uint32_t>{9138});
        EXPECT_EQ(host.asked.front().kind, UserDataQuestion::YesNoStop);
        EXPECT_TRUE(store.IsOpen());
    }
    EXPECT_EQ(fileBytes(path), original);
}

} // namespace
