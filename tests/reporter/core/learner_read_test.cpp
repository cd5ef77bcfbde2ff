// ctest-label: ziveraro
// The learners' read over an SQL store of 1,000 learners: a store that fails
// halfway (SQLite locked by another program past the wait, the PostgreSQL
// server stopped) is asked about once, naming the store and the reason;
// Retry reads the rest once the store is back, Cancel leaves the rest "not
// read" in every table and outside the totals; a cancelled read shows no
// learner as read that was not; the totals wait for the read's end.
#include "reporter/core/learner_loader.h"
#include "reporter/core/reporter_data.h"
#include "reporter/core/result_table.h"
#include "tests/framework/sql/postgres_fixture.h"
#include "tests/reporter/reporter_fixture.h"
#include "tests/userdata/sql_fixture.h"

#include "framework/sql/database_sql.h"
#include "model/questions/course_score.h"

#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using UserDataSqlTest::Driver;

namespace {

constexpr int kLearners = 1000;

class AskingData : public CReporterData
{
public:
    QStringList asked;
    QStringList reported;
    std::function<bool()> answer = [] { return false; };

protected:
    bool AskStoreRetry(const QString& text) override
    {
        asked.append(text);
        return answer();
    }
    void ReportMessage(uint32_t, const QString& text) override { reported.append(text); }
};

const QString kNotRead = QStringLiteral("not read");

bool rowMarkedNotRead(const std::vector<CellDescription>& row)
{
    for (size_t c = 1; c < row.size(); ++c) {
        if (row[c].type == ResultCell::Text && row[c].text != kNotRead)
            return false;
        if (row[c].type == ResultCell::Time && !row[c].blank)
            return false;
    }
    const BarValues& bar = row.front().bar;
    return bar.maximum == 0 && bar.single == 0 && bar.first == 0 && bar.second == 0 && bar.alternative == 0;
}

bool rowMentionsNotRead(const std::vector<CellDescription>& row)
{
    for (const CellDescription& cell : row) {
        if (cell.text == kNotRead)
            return true;
    }
    return false;
}

// Every learner of G1 is shown as what was read of it: a learner read has
// its figures, one not read is marked so in every column; the rating leaves
// those not read out of its grades and counts them in a row of their own.
void expectTablesShowWhatWasRead(CReporterData& data)
{
    CUserGroup* group = data.FindGroup(QStringLiteral("G1"));
    ASSERT_NE(group, nullptr);
    CResultTableBuilder builder(data);
    for (bool courses : {true, false}) {
        data.SetCourseMode(courses);
        const ResultTable members = builder.Build(ContentItem::UsersHeading, group, nullptr);
        ASSERT_EQ(members.rows.size(), size_t(data.CountGroupMembers(*group)));
        for (const auto& row : members.rows) {
            const CUser* user = row.front().user;
            ASSERT_NE(user, nullptr);
            if (data.IsRead(user))
                EXPECT_FALSE(rowMentionsNotRead(row)) << user->m_strLoginName.toStdString();
            else
                EXPECT_TRUE(rowMarkedNotRead(row)) << user->m_strLoginName.toStdString();
        }
    }
    CContent* exam = data.Exams().FindByName(QStringLiteral("E1"));
    const ResultTable users = builder.Build(ContentItem::Exam, exam, group);
    for (const auto& row : users.rows)
        EXPECT_EQ(rowMarkedNotRead(row), !data.IsRead(row.front().user)) << row.front().text.toStdString();

    CUser* current = data.Users()[0];
    for (CUser* user : data.Users()) {
        if (data.IsRead(user))
            current = user;
    }
    data.SetCurrentUser(current);
    data.SetCurrentContent(exam);
    const ResultTable rating = builder.BuildRating();
    int64_t participants = 0;
    int64_t notRead = -1;
    for (const auto& row : rating.rows) {
        const int64_t count = row.at(2).text.trimmed().toLongLong();
        if (row.front().text == kNotRead)
            notRead = count;
        else
            participants += count;
    }
    EXPECT_EQ(participants, int64_t(data.Users().GetSize() - data.NotReadCount()));
    EXPECT_EQ(notRead, data.NotReadCount() > 0 ? int64_t(data.NotReadCount()) : -1);
}

class StoreFailure : public testing::TestWithParam<Driver>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(installation.ok());
        init = UserDataSqlTest::NewDataSource(GetParam(), dir);
        ASSERT_FALSE(init.isEmpty());
        ASSERT_TRUE(installation.UseSqlStore(init, kLearners));
    }
    void TearDown() override
    {
        if (broken)
            repair();
    }

    // The store stops answering: another program locks the SQLite file for
    // its write, or the server is stopped.
    void breakStore()
    {
        broken = true;
        if (GetParam() == Driver::SQLite) {
            ASSERT_EQ(holder.OpenFromInitializationString(init), SqlHr::Ok);
            ASSERT_EQ(holder.ExecuteCommand(QStringLiteral("BEGIN EXCLUSIVE")), SqlHr::Ok);
        } else {
            ASSERT_TRUE(TestPostgres::CrashShared());
        }
    }
    void repair()
    {
        broken = false;
        if (GetParam() == Driver::SQLite) {
            holder.ExecuteCommand(QStringLiteral("ROLLBACK"));
            holder.Close();
        } else {
            ASSERT_TRUE(TestPostgres::StartSharedAgain());
        }
    }
    // Loads the installation; the store breaks after the first learners.
    void load(AskingData& data)
    {
        data.SetStoreBusyTimeout(300);
        int batches = 0;
        ASSERT_TRUE(data.LoadConfiguration(installation.configPath(), [&] {
            if (++batches == 1)
                breakStore();
        }));
    }

    ReporterInstallation installation;
    QTemporaryDir dir;
    QString init;
    CDatabaseSql holder;
    bool broken = false;
};

TEST_P(StoreFailure, CancelAsksOnceAndLeavesTheRestNotReadEverywhere)
{
    AskingData data;
    load(data);
    // One question for the store, not one per learner.
    ASSERT_EQ(data.asked.size(), 1) << data.asked.join(u'\n').toStdString();
    const QString& text = data.asked.front();
    EXPECT_TRUE(text.contains(QStringLiteral("cannot be read"))) << text.toStdString();
    if (GetParam() == Driver::SQLite) {
        EXPECT_TRUE(text.contains(dir.filePath(QStringLiteral("userdata.db")))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("locked"))) << text.toStdString();
    } else {
        EXPECT_TRUE(text.contains(QStringLiteral("127.0.0.1"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("Password"))) << text.toStdString();
    }
    EXPECT_TRUE(data.reported.isEmpty()) << data.reported.join(u'\n').toStdString();

    const int users = data.Users().GetSize();
    ASSERT_EQ(users, kLearners + 4);
    const int read = users - data.NotReadCount();
    EXPECT_GT(read, 0);
    EXPECT_LT(read, users);
    for (CUser* user : data.Users()) {
        if (!data.IsRead(user))
            EXPECT_FALSE(data.HasData(user)) << user->m_strLoginName.toStdString();
    }
    expectTablesShowWhatWasRead(data);
}

TEST_P(StoreFailure, RetryReadsTheRestOnceTheStoreIsBack)
{
    AskingData data;
    data.answer = [this] {
        repair();
        return true;
    };
    load(data);
    EXPECT_EQ(data.asked.size(), 1);
    EXPECT_EQ(data.NotReadCount(), 0);
    for (int l : {0, 500, 999}) {
        const QString login = QStringLiteral("L%1").arg(l, 4, 10, QLatin1Char('0'));
        const CCourseScore* score = data.FindScore(login, QStringLiteral("E1"));
        ASSERT_NE(score, nullptr) << login.toStdString();
        EXPECT_EQ(score->points, l % 11);
        EXPECT_EQ(data.GetUserResults(login).GetTime(QStringLiteral("C1")), 30);
    }
    expectTablesShowWhatWasRead(data);
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreFailure, testing::Values(Driver::SQLite, Driver::PostgreSQL),
                         [](const auto& info) { return UserDataSqlTest::Name(info.param); });

// A server that is down when the configuration opens: one question naming
// the store; Retry once it is back opens it and reads every learner, Cancel
// shows the lists with every learner not read.
TEST(StoreOpening, ServerDownAtTheStartAsksOnceByName)
{
    for (const bool retry : {true, false}) {
        SCOPED_TRACE(retry ? "Retry" : "Cancel");
        ReporterInstallation installation;
        ASSERT_TRUE(installation.ok());
        QTemporaryDir dir;
        const QString init = UserDataSqlTest::NewDataSource(Driver::PostgreSQL, dir);
        ASSERT_FALSE(init.isEmpty());
        ASSERT_TRUE(installation.UseSqlStore(init, 20));
        ASSERT_TRUE(TestPostgres::CrashShared());
        bool down = true;
        AskingData data;
        data.answer = [&] {
            down = !TestPostgres::StartSharedAgain();
            return retry;
        };
        ASSERT_TRUE(data.LoadConfiguration(installation.configPath()));
        if (down)
            ASSERT_TRUE(TestPostgres::StartSharedAgain());
        ASSERT_EQ(data.asked.size(), 1);
        EXPECT_TRUE(data.asked.front().contains(QStringLiteral("cannot be read"))) << data.asked.front().toStdString();
        EXPECT_TRUE(data.asked.front().contains(QStringLiteral("127.0.0.1"))) << data.asked.front().toStdString();
        EXPECT_TRUE(data.reported.isEmpty()) << data.reported.join(u'\n').toStdString();
        EXPECT_EQ(data.UsesSql(), retry);
        EXPECT_EQ(data.Users().GetSize(), 24);
        EXPECT_EQ(data.NotReadCount(), retry ? 0 : 24);
        expectTablesShowWhatWasRead(data);
    }
}

class LearnerRead : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(installation.ok());
        ASSERT_TRUE(installation.UseSqlStore(UserDataSqlTest::NewDataSource(Driver::SQLite, dir), kLearners));
    }
    ReporterInstallation installation;
    QTemporaryDir dir;
};

// A read cancelled after its first learners: those read keep their figures,
// the others are not read and shown so; the rating waited for the read's
// end and then leaves them out.
TEST_F(LearnerRead, CancelledReadShowsNoLearnerAsReadThatWasNot)
{
    AskingData data;
    int batches = 0;
    bool ratingWhileReading = true;
    ASSERT_TRUE(data.LoadConfiguration(installation.configPath(), [&] {
        ++batches;
        EXPECT_TRUE(data.IsReading());
        // The totals wait for the read's end.
        data.SetCurrentUser(data.Users()[0]);
        data.SetCurrentContent(data.Exams().FindByName(QStringLiteral("E1")));
        ratingWhileReading = ratingWhileReading && CResultTableBuilder(data).BuildRating().rows.empty();
        data.CancelReading();
    }));
    EXPECT_EQ(batches, 1);
    EXPECT_TRUE(ratingWhileReading);
    EXPECT_FALSE(data.IsReading());
    EXPECT_TRUE(data.asked.isEmpty());
    const int read = data.Users().GetSize() - data.NotReadCount();
    EXPECT_EQ(read, CLearnerReader::BatchSize(LearnerStore{LearnerStore::Kind::Sql, {}, {}, -1}));
    expectTablesShowWhatWasRead(data);
}

// The learners asked for are queued first, and the loader's threads read
// every learner once, whichever thread takes which.
TEST_F(LearnerRead, LoaderThreadsReadEveryLearnerOnce)
{
    CReporterData data;
    ASSERT_TRUE(data.OpenConfiguration(installation.configPath()));
    LearnerStore store;
    ASSERT_TRUE(data.GetLearnerStore(store));
    const std::vector<LearnerJob> jobs = data.LearnerJobs();
    const int last = int(jobs.size()) - 1;
    std::vector<int> order = data.UnreadLearners({last});
    ASSERT_EQ(order.front(), last);
    ASSERT_EQ(order.size(), jobs.size());

    CLearnerLoader loader(store, jobs);
    loader.Start(order);
    loader.Wait();
    EXPECT_EQ(loader.GetState(), CLearnerLoader::State::Done);
    QSet<int> seen;
    for (LearnerSummary& summary : loader.TakeRead()) {
        EXPECT_FALSE(seen.contains(summary.index)) << summary.index;
        seen.insert(summary.index);
        data.AcceptLearner(std::move(summary));
    }
    EXPECT_EQ(seen.size(), qsizetype(jobs.size()));
    EXPECT_EQ(data.NotReadCount(), 0);
    EXPECT_EQ(data.FindScore(QStringLiteral("L0999"), QStringLiteral("E1"))->points, 999 % 11);
}

} // namespace
