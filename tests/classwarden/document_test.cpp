// ctest-label: classwarden
#include "classwarden/core/classwarden_ids.h"
#include "classwarden/the_doc.h"
#include "framework/core/file_exception.h"
#include "model/config/config_path.h"
#include "platform/classlib/message_box_recorder.h"
#include "platform/registry/registry.h"
#include "model/questions/database_qa.h"
#include "platform/save/safe_save.h"
#include "platform/storage/compound_file.h"
#include "tests/support/test_environment.h"
#include "userdata/user_data_host.h"
#include "userdata/user_data_storage.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <functional>

using namespace Classwarden;

namespace {

// Returns the whole file, or an empty array when the file cannot be opened, so a missing file
// compares equal to an empty one in the before-and-after checks.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Flattens the users in the document's own list order into "login=group" strings, so one
// comparison checks the order, the logins and each membership at once; a user in no group gives
// "anna=".
QStringList logins(CTheDoc& doc)
{
    QStringList out;
    for (const CUser* user : doc.GetUsers())
        out << user->m_strLoginName + u'=' + user->m_strMemberOf;
    return out;
}

// One "name:a,b" string per group, in group order, with its registered exams when the flag is set
// and its courses otherwise; a group with none gives a trailing colon, as in "Class B:".
QStringList registered(CTheDoc& doc, bool exams)
{
    QStringList out;
    for (const CUserGroup* group : doc.GetGroups())
        out << group->m_strName + u':' + (exams ? group->m_arrRegTests : group->m_arrRegCourses).join(u',');
    return out;
}

// A copy of the fixture configuration in a folder of its own, loaded.
class DocumentTest : public ::testing::Test
{
protected:
    // Each test works on its own copy, so saves and hand edits never reach the shared fixture
    // file.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("Tessaly.config"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(TESSALY_TEST_DATA_DIR "/classwarden/Tessaly.config"), path));
        // Gives the owner read and write on the copy whatever permissions it took over, so the
        // save tests can overwrite it and the writable check passes.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }

    // Loads the copied file; the return value is the document's own success flag, so tests can
    // expect a failed open.
    bool open() { return doc.OnOpenDocument(path); }

    // Members are built top to bottom and torn down in reverse, so the document is created after
    // the registry, folder and recorder and destroyed before them.
    TestSupport::ScopedRegistry registry;
    QTemporaryDir dir;
    QString path;
    MessageBoxRecorder recorder;
    CTheDoc doc;
};

// One row of the table below: the operation runs on the freshly loaded fixture, and everything it
// asked, returned and changed is compared afterwards.
struct OperationCase
{
    // Used as the gtest parameter name, so it must be unique within the table and hold only
    // letters, digits and underscores.
    const char* name;
    // Returns the value compared with result; the Add cases fold their returned index into a bool,
    // as in "AddExam(...) == 2".
    std::function<bool(CTheDoc&)> operation;
    QList<int> answers;        // to the questions asked, in order
    // Expected return of the operation, not whether anything was changed.
    bool result;
    QList<uint32_t> messages;  // string ids shown, in order
    QStringList users;         // login=group afterwards; empty: unchanged
    QStringList courseRegistrations; // group:courses afterwards; empty: unchanged
    // Expected IsModified afterwards; a refused or cancelled operation must leave it false.
    bool modified;
};

// The fixture's users in document order. carla's "class a" differs from "Class A" only in case,
// which the group-deletion cases rely on.
const QStringList kFixtureUsers{QStringLiteral("anna=Class A"), QStringLiteral("ben=Class A"),
                                QStringLiteral("carla=class a"), QStringLiteral("dave=Class B")};

class DocumentOperations : public DocumentTest, public ::testing::WithParamInterface<OperationCase>
{
};

TEST_P(DocumentOperations, AskAndChangeAsThePersonAnswered)
{
    const OperationCase& c = GetParam();
    ASSERT_TRUE(open());
    // Checked first so that a changed fixture fails here once instead of in every expectation
    // below.
    ASSERT_EQ(logins(doc), kFixtureUsers);
    const QStringList coursesBefore = registered(doc, false);
    // Answers are queued before the call because the recorder hands them out in order as the
    // dialogs come up.
    for (int answer : c.answers)
        recorder.QueueAnswer(answer);

    EXPECT_EQ(c.operation(doc), c.result);

    QList<uint32_t> shown;
    for (const MessageBoxRequest& m : recorder.messages())
        shown << m.stringId;
    // Compares the string ids only, in order, so a case that shows one extra or one missing
    // message fails even when its result is right.
    EXPECT_EQ(shown, c.messages);
    // Every queued answer must have been used: a case that queues an answer for a question the
    // operation never asks fails here.
    EXPECT_EQ(recorder.unanswered(), 0);
    // An empty expectation stands for the fixture's list, so a case cannot expect an empty list of
    // users.
    EXPECT_EQ(logins(doc), c.users.isEmpty() ? kFixtureUsers : c.users);
    EXPECT_EQ(registered(doc, false), c.courseRegistrations.isEmpty() ? coursesBefore : c.courseRegistrations);
    EXPECT_EQ(doc.IsModified(), c.modified);
}

// Indexes follow the fixture's order: course 1 is registered by both groups and course 2 by none,
// exam 0 ("final") by both groups, and group 0 is "Class A". Worked example:
// "CourseOfTwoGroupsAsksOnceAndLeavesBoth" queues IDYES, expects one IDS_CONTENT_REGISTERED, and
// afterwards "Class A:algebra" and "Class B:" with no course left in the second group. Name checks
// ignore case across courses and exams ("FINAL"), and across logins ("ANNA", "BEN"). A new user
// "bert" lands at index 2, between ben and carla.
const OperationCase kOperations[] = {
    {"CourseOfTwoGroupsAsksOnceAndLeavesBoth",
     [](CTheDoc& d) { return d.DeleteCourse(1); }, {IDYES}, true, {IDS_CONTENT_REGISTERED}, {},
     {QStringLiteral("Class A:algebra"), QStringLiteral("Class B:")}, true},
    {"RegisteredCourseKeptOnNo", [](CTheDoc& d) { return d.DeleteCourse(1); }, {IDNO}, false,
     {IDS_CONTENT_REGISTERED}, {}, {}, false},
    {"UnregisteredCourseAsksNothing",
     [](CTheDoc& d) { return d.DeleteCourse(2) && d.GetCourses().GetSize() == 2; }, {}, true, {}, {}, {}, true},
    {"ExamRegisteredTwiceAsksOnce",
     [](CTheDoc& d) { return d.DeleteExam(0) && !d.GetGroups()[0]->IsExamRegistered(QStringLiteral("final"))
                             && !d.GetGroups()[1]->IsExamRegistered(QStringLiteral("final")); },
     {IDYES}, true, {IDS_CONTENT_REGISTERED}, {}, {}, true},
    {"GroupMembersGoToAllOnNo", [](CTheDoc& d) { return d.DeleteGroup(0); }, {IDNO}, true, {IDS_GROUP_HAS_MEMBERS},
     // carla's "class a" differs in case: she is no member
     {QStringLiteral("anna=ALL"), QStringLiteral("ben=ALL"), QStringLiteral("carla=class a"),
      QStringLiteral("dave=Class B")},
     {QStringLiteral("Class B:circuits")}, true},
    {"GroupMembersDeletedOnYes", [](CTheDoc& d) { return d.DeleteGroup(0); }, {IDYES}, true,
     {IDS_GROUP_HAS_MEMBERS}, {QStringLiteral("carla=class a"), QStringLiteral("dave=Class B")},
     {QStringLiteral("Class B:circuits")}, true},
    {"GroupKeptOnCancel", [](CTheDoc& d) { return d.DeleteGroup(0); }, {IDCANCEL}, false, {IDS_GROUP_HAS_MEMBERS},
     {}, {}, false},
    {"CourseNamedLikeAnExamIsRefused", [](CTheDoc& d) { return d.AddCourse(QStringLiteral("FINAL")) >= 0; }, {IDOK},
     false, {IDS_CONTENT_EXISTS}, {}, {}, false},
    {"EmptyCourseNameIsRefused", [](CTheDoc& d) { return d.AddExam(QString()) >= 0; }, {IDOK}, false, {IDS_NAME_EMPTY},
     {}, {}, false},
    {"NewExamIsAccepted", [](CTheDoc& d) { return d.AddExam(QStringLiteral("quiz")) == 2; }, {}, true, {}, {}, {},
     true},
    {"LoginInAnotherCaseIsTaken", [](CTheDoc& d) { return d.AddUser(QStringLiteral("ANNA")) >= 0; }, {IDOK}, false,
     {IDS_USER_EXISTS}, {}, {}, false},
    {"NewUserInLoginOrder", [](CTheDoc& d) { return d.AddUser(QStringLiteral("bert")) == 2; }, {}, true, {},
     {QStringLiteral("anna=Class A"), QStringLiteral("ben=Class A"), QStringLiteral("bert="),
      QStringLiteral("carla=class a"), QStringLiteral("dave=Class B")},
     {}, true},
    {"GroupNameTaken", [](CTheDoc& d) { return d.AddGroup(QStringLiteral("Class B")) >= 0; }, {IDOK}, false,
     {IDS_GROUP_EXISTS}, {}, {}, false},
    {"UnknownLoginDeletesNothing", [](CTheDoc& d) { return d.DeleteUser(QStringLiteral("zoe")); }, {}, false, {}, {},
     {}, false},
    {"UserDeletedIgnoringCase", [](CTheDoc& d) { return d.DeleteUser(QStringLiteral("BEN")); }, {}, true, {},
     {QStringLiteral("anna=Class A"), QStringLiteral("carla=class a"), QStringLiteral("dave=Class B")}, {}, true},
};

// The last argument turns each row's name into the test's name, so a failure names the case
// instead of a bare index.
INSTANTIATE_TEST_SUITE_P(Fixture, DocumentOperations, ::testing::ValuesIn(kOperations),
                         [](const ::testing::TestParamInfo<OperationCase>& info) { return std::string(info.param.name); });

// The program's own user-data host: a report's read must not reach it.
class ProgramHost final : public IUserDataHost
{
public:
    // Installs this object as the current host and remembers the one it replaced; the destructor
    // puts that one back, so hosts must end in the reverse order of their creation.
    ProgramHost() : m_previous(IUserDataHost::setCurrent(this)) {}
    ~ProgramHost() override { IUserDataHost::setCurrent(m_previous); }
    // Counts every question; the test expects zero, so a report's read that asked the program's
    // host would fail whatever is answered here.
    UserDataAnswer Ask(uint32_t, const QString&, UserDataQuestion) override
    {
        ++asked;
        return UserDataAnswer::Yes;
    }
    // Refuses any log-in, so a read that fell back on the program's log-in dialog could not get
    // past it.
    bool RunLogInDialog(QString&, QString&) override { return false; }
    QString SettingsKey() const override { return {}; }
    // Counted, not acted on; the test expects no close request from a failed read.
    void RequestClose() override { ++closeRequests; }
    int asked = 0;
    int closeRequests = 0;

private:
    // The host that was current before this one, restored by the destructor.
    IUserDataHost* m_previous;
};

// Builds a user file by hand: a storage "C1" holding a stream " ScoreDbg5" (leading space
// included) with the given bytes, so a case can put good or bad results where the read looks.
void writeUserFile(const QString& path, const QByteArray& archive)
{
    auto file = CompoundFile::create(path);
    // ASSERT in a helper returns only from the helper; the calling test goes on and fails on its
    // own checks.
    ASSERT_TRUE(file.ok());
    const Storage course = file.value()->root().createStorage(QStringLiteral("C1"), CreateMode::Replace).value();
    course.createStream(QStringLiteral(" ScoreDbg5"), CreateMode::Replace).value()->write(archive);
    ASSERT_TRUE(file.value()->close().ok());
}

// A learner's file that is no compound file, one that is damaged, and one
// whose results cannot be read are each named once, with the login, the file
// and the reason; a good file and a missing one say nothing.
TEST_F(DocumentTest, UserFileThatCannotBeReadIsNamedWithItsLogin)
{
    ASSERT_TRUE(open());
    const QString login = QStringLiteral("anna");
    // The path is worked out from the configuration; for anna it lies in a folder of the temporary
    // directory that does not exist yet, so it is made before any case writes there.
    const QString file = doc.GetUserFilePath(login);
    ASSERT_FALSE(file.isEmpty());
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    // Results from an empty database written to a memory buffer; the block ends before they are
    // used, so the buffer and database are gone and only the bytes remain.
    QByteArray goodArchive;
    {
        CDatabaseQA database;
        database.path = QStringLiteral("c1.qadb");
        QBuffer buffer(&goodArchive);
        buffer.open(QIODevice::WriteOnly);
        database.StoreResultsToStream(buffer);
    }
    // Eight bytes from hex and 504 zero bytes make a 512-byte header; the bytes set below fill
    // single fields by offset, so this case fails with a result code in its message and not with
    // the plain "not a valid user database" text.
    QByteArray badHeader = QByteArray::fromHex("d0cf11e0a1b11ae1") + QByteArray(504, '\0');
    badHeader[24] = 0x3E;
    badHeader[26] = 3;
    badHeader[28] = char(0xFE);
    badHeader[29] = char(0xFF);
    badHeader[30] = 9;
    badHeader[32] = 6;
    badHeader[57] = 0x10; // the mini-stream cutoff 4096; the header names no FAT sector

    struct Case
    {
        const char* name;
        // Puts the file into this case's state; the cases share one path and run in order, each
        // overwriting the last, and the final one removes it.
        std::function<void()> make;
        bool read;            // the caller's read runs
        QString reason;       // part of the message's reason; empty: no message
    };
    // For the damaged results the caller's read runs and the message still appears, so the read's
    // own failure is reported and the call returns false.
    const Case cases[] = {
        {"no compound file", [&] { QFile f(file); f.open(QIODevice::WriteOnly); f.write("plain text"); }, false,
         QStringLiteral("This file is not a valid user database.")},
        {"damaged header", [&] { QFile f(file); f.open(QIODevice::WriteOnly); f.write(badHeader); }, false,
         QStringLiteral("hr = 80030109")},
        {"damaged results", [&] { writeUserFile(file, QByteArray("these are no results")); }, true, QStringLiteral("runs past the end")},
        {"good file", [&] { writeUserFile(file, goodArchive); }, true, QString()},
        {"no file", [&] { QFile::remove(file); }, false, QString()},
    };
    for (const Case& c : cases) {
        // Adds the case name to every failure reported inside this iteration.
        SCOPED_TRACE(c.name);
        c.make();
        // The recorder keeps every message of the test, so only those shown after this point
        // belong to the case.
        const qsizetype shownBefore = recorder.messages().size();
        // A fresh program host per case, restored at the end of each iteration, also on continue.
        ProgramHost program;
        bool ran = false;
        // The callback loads the course "C1" the way a report would, so a damaged stream fails
        // inside it.
        const bool ok = doc.ReadUserFile(login, [&](CUserDataStorage& storage) {
            ran = true;
            CDatabaseQA database;
            storage.LoadScore(QStringLiteral("C1"), database);
        });
        EXPECT_EQ(ran, c.read);
        EXPECT_EQ(program.asked, 0);
        EXPECT_EQ(program.closeRequests, 0);
        // ok is true only when the read ran and no message is expected: the good file gives true,
        // while damaged results (read but reported) and a missing file (nothing read) both give
        // false.
        EXPECT_EQ(ok, c.read && c.reason.isEmpty());
        const QList<MessageBoxRequest> shown = recorder.messages().mid(shownBefore);
        if (c.reason.isEmpty()) {
            EXPECT_TRUE(shown.isEmpty());
            continue;
        }
        // ASSERT ends the whole test here, not just this case, because the checks below index the
        // single message.
        ASSERT_EQ(shown.size(), 1);
        const MessageBoxRequest& m = shown.front();
        EXPECT_EQ(m.stringId, IDS_USER_FILE_UNREADABLE);
        // The login must appear in double quotes, so a login that is also part of the path cannot
        // satisfy the check by accident.
        EXPECT_TRUE(m.text.contains(QStringLiteral("\"anna\""))) << m.text.toStdString();
        EXPECT_TRUE(m.text.contains(file)) << m.text.toStdString();
        EXPECT_TRUE(m.text.contains(c.reason)) << m.text.toStdString();
    }
}

TEST_F(DocumentTest, UserFilesLieInTheUserFolderOrTheDefaultSubfolder)
{
    ASSERT_TRUE(open());
    // anna has no folder: "<config folder>/Users/anna/anna.dat"
    EXPECT_EQ(doc.GetUserFilePath(QStringLiteral("ANNA")), dir.filePath(QStringLiteral("Users/anna/anna.dat")));
    EXPECT_EQ(doc.GetUserFilePath(QStringLiteral("carla")), QStringLiteral("/srv/users/carla/carla.dat"));
    // An unknown login gives an empty string, not a path.
    EXPECT_EQ(doc.GetUserFilePath(QStringLiteral("nobody")), QString());
    // A user path naming the file itself is the file.
    doc.GetUsers().FindByLogin(QStringLiteral("ben"))->m_strUserPath = dir.filePath(QStringLiteral("ben.dat"));
    EXPECT_EQ(doc.GetUserFilePath(QStringLiteral("ben")), dir.filePath(QStringLiteral("ben.dat")));
}

TEST_F(DocumentTest, SavedEditsReadBackAndTheLoadRemembersThePath)
{
    ASSERT_TRUE(open());
    // True because SetUp gave the copy owner write permission.
    EXPECT_TRUE(doc.IsWritable());
    ASSERT_GE(doc.AddUser(QStringLiteral("erik")), 0);
    // A successful save clears the modified flag and shows nothing.
    ASSERT_TRUE(doc.DoSave(path));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(recorder.messages().isEmpty());

    CTheDoc again;
    ASSERT_TRUE(again.OnOpenDocument(path));
    EXPECT_NE(again.GetUsers().FindByLogin(QStringLiteral("erik")), nullptr);
    // Fixture counts after one addition: 4 users plus erik, with 3 courses, 2 exams and 2 groups
    // unchanged.
    EXPECT_EQ(again.GetUsers().GetSize(), 5);
    EXPECT_EQ(again.GetCourses().GetSize(), 3);
    EXPECT_EQ(again.GetExams().GetSize(), 2);
    EXPECT_EQ(again.GetGroups().GetSize(), 2);
}

// A configuration written by hand may hold no list elements at all: what
// is added to it is saved, and one without additions stays as it was.
TEST_F(DocumentTest, ListsAddedToABareConfigurationAreSaved)
{
    // A root element with only a version attribute: no Users, Groups, Courses or Exams elements.
    const QByteArray bare = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Config Version=\"101\"/>\n";
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bare);
    }
    ASSERT_TRUE(open());
    // The flag is set by hand because nothing was edited; the saved file must still not gain empty
    // list elements.
    doc.SetModifiedFlag(true);
    ASSERT_TRUE(doc.DoSave(path));
    EXPECT_EQ(readAll(path).count("<Users"), 0);
    EXPECT_EQ(readAll(path).count("<Groups"), 0);

    // The group is added before the user, yet the new user belongs to no group, as the reopened
    // "anna=" shows.
    ASSERT_GE(doc.AddGroup(QStringLiteral("Class A")), 0);
    ASSERT_GE(doc.AddUser(QStringLiteral("anna")), 0);
    ASSERT_GE(doc.AddCourse(QStringLiteral("algebra")), 0);
    ASSERT_GE(doc.AddExam(QStringLiteral("final")), 0);
    // This save has to create the list elements the bare file lacked, and the reload below proves
    // each one was written.
    EXPECT_TRUE(doc.DoSave(path));
    EXPECT_TRUE(recorder.messages().isEmpty());

    CTheDoc again;
    ASSERT_TRUE(again.OnOpenDocument(path));
    EXPECT_EQ(again.GetGroups().GetSize(), 1);
    EXPECT_EQ(logins(again), QStringList{QStringLiteral("anna=")});
    EXPECT_EQ(again.GetCourses().GetSize(), 1);
    EXPECT_EQ(again.GetExams().GetSize(), 1);
}

// A save that cannot write reports 226 with the path, keeps the document
// modified and leaves the file as it was.
TEST_F(DocumentTest, FailedSavesReport226AndKeepTheFlag)
{
    ASSERT_TRUE(open());
    const QByteArray before = readAll(path);
    ASSERT_GE(doc.AddUser(QStringLiteral("erik")), 0);

    SafeSave::Testing::Faults faults;
    // The next file creation made by the safe save fails with EIO, so the save fails before the
    // configuration is touched.
    faults.createErrno = EIO;
    SafeSave::Testing::InjectFaults(faults);
    // EXPECT, not ASSERT, so the faults are still cleared when the check fails and later saves in
    // the test run normally.
    EXPECT_FALSE(doc.DoSave(path));
    SafeSave::Testing::ClearFaults();
    EXPECT_TRUE(doc.IsModified());
    // A failed save leaves the old file byte for byte.
    EXPECT_EQ(readAll(path), before);

    // A folder that is a file.
    QFile blocker(dir.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(doc.DoSave(dir.filePath(QStringLiteral("plain/Tessaly.config"))));
    EXPECT_TRUE(doc.IsModified());

    // One message per failed save; both paths end in "Tessaly.config", so each message must name
    // the file.
    ASSERT_EQ(recorder.messages().size(), 2);
    for (const MessageBoxRequest& m : recorder.messages()) {
        EXPECT_EQ(m.stringId, IDS_SAVE_ERROR);
        EXPECT_TRUE(m.text.contains(u"Tessaly.config")) << m.text.toStdString();
    }
}

TEST_F(DocumentTest, ClosingAModifiedReadOnlyConfigurationKeepsTheFlag)
{
    // Replaces the writable check with one that denies any path, as a read-only file would; the
    // open then reports it and goes on read-only.
    doc.SetWritableCheck([](const QString& p, CFileException& error) {
        error = CFileException(CFileException::accessDenied, p);
        return false;
    });
    ASSERT_TRUE(open());
    ASSERT_EQ(recorder.messages().size(), 1);
    // The message id is the exception's cause added to kFirstMessageId, so each cause has its own
    // id.
    EXPECT_EQ(recorder.messages()[0].stringId, CFileException::kFirstMessageId + CFileException::accessDenied);
    EXPECT_EQ(recorder.messages()[0].text, QStringLiteral("Access to %1 was denied.").arg(path));
    EXPECT_FALSE(doc.IsWritable());
    EXPECT_EQ(doc.GetUsers().GetSize(), 4); // loaded read-only

    const QByteArray before = readAll(path);
    ASSERT_GE(doc.AddUser(QStringLiteral("erik")), 0);
    // Answers the question whether to save; the save then fails with the same access-denied
    // message, the third one shown.
    recorder.QueueAnswer(IDYES); // "Save changes?"
    // SaveModified returns false, so the document is not given up with unsaved changes.
    EXPECT_FALSE(doc.SaveModified());
    ASSERT_EQ(recorder.messages().size(), 3);
    EXPECT_EQ(recorder.messages()[1].stringId, IDS_ASK_TO_SAVE);
    EXPECT_EQ(recorder.messages()[2].stringId, CFileException::kFirstMessageId + CFileException::accessDenied);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(readAll(path), before);
    // A failed save does not fall back to a file dialog.
    EXPECT_EQ(recorder.fileRequests().size(), 0); // no Save As
}

TEST_F(DocumentTest, AFileChangedAfterLoadingAsksBeforeItIsOverwritten)
{
    ASSERT_TRUE(open());
    ASSERT_GE(doc.AddUser(QStringLiteral("erik")), 0);
    // Another program registers a course meanwhile.
    QByteArray other = readAll(path);
    // Relies on the fixture holding a bare opening "<Courses>" tag; the file then differs from
    // what was loaded.
    other.replace("<Courses>", "<Courses>\n    <Course Name=\"new\" Title=\"From the editor\"/>");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(other);
    }

    // No to the question whether to overwrite the changed file: the save fails, the other
    // program's file stays and the edits stay pending.
    recorder.QueueAnswer(IDNO);
    EXPECT_FALSE(doc.DoSave(path));
    EXPECT_EQ(readAll(path), other);
    EXPECT_TRUE(doc.IsModified());
    ASSERT_EQ(recorder.messages().size(), 1);
    EXPECT_EQ(recorder.messages()[0].stringId, IDS_CONFIG_CHANGED);

    // Yes overwrites the changed file with the document's own content, erik included.
    recorder.QueueAnswer(IDYES);
    EXPECT_TRUE(doc.DoSave(path));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(readAll(path).contains("erik"));
}

TEST_F(DocumentTest, BrokenAndMissingConfigurationsLeaveNoLists)
{
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Unclosed elements: not well-formed XML.
        file.write("<Config><Users>");
    }
    EXPECT_FALSE(open());
    ASSERT_EQ(recorder.messages().size(), 1);
    EXPECT_TRUE(recorder.messages()[0].text.startsWith(u"Unable to load file:")) << recorder.messages()[0].text.toStdString();
    // A failed load leaves no configuration path and no users.
    EXPECT_TRUE(doc.GetConfigPath().isEmpty());
    EXPECT_EQ(doc.GetUsers().GetSize(), 0);

    EXPECT_FALSE(doc.OnOpenDocument(dir.filePath(QStringLiteral("missing.config"))));
    ASSERT_EQ(recorder.messages().size(), 2);
    // Same id rule as access denied: kFirstMessageId plus the cause.
    EXPECT_EQ(recorder.messages()[1].stringId, CFileException::kFirstMessageId + CFileException::fileNotFound);
    EXPECT_EQ(recorder.messages()[1].text,
              QStringLiteral("%1 was not found.").arg(dir.filePath(QStringLiteral("missing.config"))));
    EXPECT_TRUE(doc.GetConfigPath().isEmpty());

    // Well-formed XML with another root is no configuration, and says so.
    const QString foreign = dir.filePath(QStringLiteral("foreign.config"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TESSALY_TEST_DATA_DIR "/classwarden/foreign_root.xml"), foreign));
    EXPECT_FALSE(doc.OnOpenDocument(foreign));
    ASSERT_EQ(recorder.messages().size(), 3);
    EXPECT_EQ(recorder.messages()[2].stringId, IDS_NOT_A_CONFIGURATION);
    EXPECT_EQ(recorder.messages()[2].text, QStringLiteral("%1 is not a configuration.").arg(foreign));
    EXPECT_TRUE(doc.GetConfigPath().isEmpty());
    // No root element is kept from a file that is no configuration, and no groups or users either.
    EXPECT_TRUE(doc.GetConfigElement().isNull());
    EXPECT_EQ(doc.GetGroups().GetSize() + doc.GetUsers().GetSize(), 0);
}

TEST_F(DocumentTest, RegistrationWritesTheMachineWideValue)
{
    ASSERT_TRUE(open());
    // Writes the path of the loaded configuration as a machine-wide value and reports
    // IDS_REGISTERED.
    doc.RegisterConfigFile();
    ASSERT_EQ(recorder.messages().size(), 1);
    EXPECT_EQ(recorder.messages()[0].stringId, IDS_REGISTERED);
    const auto value = Registry::value(Registry::Hive::LocalMachine, ConfigPath::SettingsKey(),
                                       ConfigPath::ConfigFileValue());
    ASSERT_TRUE(value);
    EXPECT_EQ(value->text, path);

    // A machine hive that cannot be written.
    const QString hive = Registry::hiveFilePath(Registry::Hive::LocalMachine);
    // A folder put where the machine hive's file was makes the next write fail, so the second
    // registration must report IDS_REGISTER_FAILED.
    ASSERT_TRUE(QFile::remove(hive));
    ASSERT_TRUE(QDir().mkpath(hive));
    doc.RegisterConfigFile();
    ASSERT_EQ(recorder.messages().size(), 2);
    EXPECT_EQ(recorder.messages()[1].stringId, IDS_REGISTER_FAILED);
}

} // namespace
