// A helper of the user-file tests (not installed).
//
//   userfile_probe write-loop <file> <first step>
//     Opens (or makes) the user file with the password "pw" and runs the
//     writing slots in turn, one per step, printing "ack <step>" after each
//     slot returned. Step k: k % 4 == 1 stores a results archive whose one
//     question "q" has k points; 2 stores page "p1" of course "C1" with the
//     text "v<k>"; 3 records a visit of page "p<k>"; 0 writes the text
//     stream "Step" holding "<k>". Runs until killed.
//
//   userfile_probe check <file>
//     Opens the file strictly and prints its tree (each stream with its size
//     and SHA-1), the user record without the password, the history XML and
//     the score map. Exit code 1 when the file does not open strictly.
//
//   userfile_probe sql <configuration file> <login name>
//     Opens the SQL store the configuration selects and prints the learner's
//     time and pages per course, each course's history XML and the scores
//     of every course.
//
// The forms below write the SQL store whose initialisation string is in the
// environment variable TESSALY_SQL_INIT, as the user "LOOP". Every visit
// lasts one second. Messages of the store go to the standard error.
//
//   userfile_probe sql-append <count>
//     Records <count> visits of page "P1" of course "C1", printing "ack <n>"
//     after each; exit code 1 at the first that fails.
//   userfile_probe sql-put <count>
//     Puts the rows "K0" to "K<count - 1>" of course "C1", each holding the
//     process id; "ack <n>" after each; exit code 1 at the first failure.
//   userfile_probe sql-write-loop <first step>
//     Step k: odd k puts row "S<(k / 2) % 5>" of course "C1" holding
//     SqlLoopValue(k); even k records a visit of page "P1". Prints
//     "ack <k>" or "fail <k>" after each step; runs until killed.

#include "model/questions/course_score.h"
#include "model/questions/database_qa.h"
#include "framework/core/error_reporter.h"
#include "framework/core/user_message.h"
#include "model/config/tessaly_config.h"
#include "tests/userdata/probe/sql_loop_value.h"
#include "userdata/sql_blob.h"
#include "userdata/user_data_sql.h"
#include "userdata/user_data_storage.h"
#include "userdata/user_results.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QTextStream>

#include <QThread>

#include <cstdio>
#include <functional>
#include <unistd.h>

namespace {

QTextStream& out()
{
    static QTextStream stream(stdout);
    return stream;
}

void printTree(const Storage& storage, const QString& prefix)
{
    const auto entries = storage.entries();
    if (!entries.ok())
        return;
    for (const StorageEntry& entry : entries.value()) {
        const QString path = prefix.isEmpty() ? entry.name : prefix + u'/' + entry.name;
        if (entry.kind == StorageEntry::Kind::Storage) {
            out() << "tree\t" << path << "\tstorage\n";
            if (auto sub = storage.openStorage(entry.name, StorageAccess::ReadOnly); sub.ok())
                printTree(sub.value(), path);
            continue;
        }
        auto stream = storage.openStream(entry.name, StorageAccess::ReadOnly);
        const QByteArray bytes = stream.ok() ? stream.value()->readAll() : QByteArray();
        out() << "tree\t" << path << '\t' << bytes.size() << ':'
              << QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex() << '\n';
    }
}

int check(const QString& path)
{
    {
        auto strict = CompoundFile::open(path, StorageAccess::ReadOnly, ReadMode::Strict);
        if (!strict.ok()) {
            out() << "error\t" << strict.error().describe() << '\n';
            return 1;
        }
        printTree(strict.value()->root(), QString());
    }
    CUserDataStorage store;
    if (!store.OpenFile(path, false)) {
        out() << "error\tcannot open\n";
        return 1;
    }
    CUserRecord record;
    if (store.ReadUserRecord(record))
        out() << "user\tsize=" << record.size << "\tversion=" << record.version << "\tlastbook=" << store.GetLastBook()
              << '\n';
    else
        out() << "user\tnone\n";
    const QString history = store.GetHistoryXml(QString());
    out() << "history\t" << QString(history).replace(QStringLiteral("\r\n"), QStringLiteral("\n  ")) << '\n';
    CCourseScoreMap scores;
    store.CollectCourseScores(scores);
    for (const auto& [course, score] : scores) {
        out() << "score\t" << course << "\tpoints=" << score->points << "\tattempts=" << score->attempts
              << "\trepeated=" << score->repeated << "\tdatabase=" << score->databasePath << '\n';
        QStringList idents = score->questions.keys();
        idents.sort();
        for (const QString& ident : idents)
            out() << "question\t" << course << '\t' << ident << "\tpoints=" << score->questions.value(ident).points
                  << "\tattempts=" << score->questions.value(ident).attempts << '\n';
    }
    out().flush();
    return 0;
}

int writeLoop(const QString& path, qint64 first)
{
    CUserDataStorage store;
    if (!store.OpenWithPassword(path, QStringLiteral("pw")) || store.IsReadOnly()) {
        out() << "error\tcannot open\n";
        out().flush();
        return 1;
    }
    for (qint64 step = first;; ++step) {
        bool ok = true;
        switch (step % 4) {
        case 1: {
            CDatabaseQA database;
            database.path = QStringLiteral("loop.qadb");
            auto result = std::make_unique<CResultQA>(QStringLiteral("q"), 1);
            result->score = int32_t(step);
            result->retries = 1;
            database.results[QStringLiteral("q")] = std::move(result);
            ok = store.SaveScore(QStringLiteral("C1"), database);
            break;
        }
        case 2: {
            const HtmlDocument page =
                HtmlDocument::fromText(QStringLiteral("<body><input id='txtValue' value='v%1'></body>").arg(step));
            store.SavePageData(QStringLiteral("C1"), QStringLiteral("p1"), page);
            ok = store.IsOpen();
            break;
        }
        case 3:
            store.AppendHistory(QStringLiteral("C1"), QStringLiteral("p%1").arg(step));
            ok = store.IsOpen();
            break;
        default:
            ok = store.WriteTextStream(QStringLiteral("C1"), QStringLiteral("Step"), QString::number(step));
            break;
        }
        if (!ok) {
            out() << "error\tstep " << step << " failed\n";
            out().flush();
            return 1;
        }
        out() << "ack " << step << '\n';
        out().flush();
    }
}

// Every visit of the loops lasts one second.
class OneSecondVisits : public CUserDataSql
{
protected:
    uint64_t CurrentFileTime() const override { return m_visitStart + 10000000ull; }
};

// Reports shown so far: a slot that reports has failed.
int g_reports = 0;

class StderrReporter : public IErrorReporter
{
public:
    void Report(const QString& text) override
    {
        ++g_reports;
        std::fprintf(stderr, "report\t%s\n", qPrintable(QString(text).replace(u'\n', u' ')));
        std::fflush(stderr);
    }
};

bool openLoopStore(OneSecondVisits& store)
{
    const QString init = qEnvironmentVariable("TESSALY_SQL_INIT");
    if (init.isEmpty() || !store.OpenDataSource(init)) {
        out() << "error\tcannot open\n";
        out().flush();
        return false;
    }
    CUser user;
    user.m_strLoginName = QStringLiteral("LOOP");
    store.SetUser(user);
    return true;
}

void ack(const char* word, qint64 step)
{
    out() << word << ' ' << step << '\n';
    out().flush();
}

// Runs the step count times, printing "ack <n>" after each; exit code 1
// at the first that fails.
int sqlSteps(qint64 count, const std::function<bool(OneSecondVisits&, qint64)>& step)
{
    OneSecondVisits store;
    if (!openLoopStore(store))
        return 1;
    for (qint64 n = 0; n < count; ++n) {
        if (!step(store, n)) {
            ack("fail", n);
            return 1;
        }
        ack("ack", n);
    }
    return 0;
}

int sqlAppend(qint64 count)
{
    return sqlSteps(count, [](OneSecondVisits& store, qint64) {
        // AppendHistory returns nothing: a failure shows as a report.
        const int before = g_reports;
        store.AppendHistory(QStringLiteral("C1"), QStringLiteral("P1"));
        return g_reports == before;
    });
}

int sqlPut(qint64 count)
{
    const QByteArray pid = QByteArray::number(qint64(::getpid()));
    return sqlSteps(count, [&](OneSecondVisits& store, qint64 n) {
        return store.PutRow(QStringLiteral("C1"), QString(), QStringLiteral("K%1").arg(n), CSqlBlob(pid));
    });
}

int sqlWriteLoop(qint64 first)
{
    OneSecondVisits store;
    if (!openLoopStore(store))
        return 1;
    for (qint64 step = first;; ++step) {
        bool ok = true;
        if (step % 2 == 1) {
            ok = store.PutRow(QStringLiteral("C1"), QString(), QStringLiteral("S%1").arg((step / 2) % 5),
                              CSqlBlob(SqlLoopValue(step)));
        } else {
            const int before = g_reports;
            store.AppendHistory(QStringLiteral("C1"), QStringLiteral("P1"));
            ok = g_reports == before;
        }
        ack(ok ? "ack" : "fail", step);
        if (!ok)
            QThread::msleep(50);
    }
}

int sqlStatistics(const QString& configPath, const QString& login)
{
    CTessalyConfig config;
    if (!config.Load(configPath)) {
        out() << "error\tthe configuration does not load\n";
        return 1;
    }
    CUserDataSql store;
    if (!store.Open(config)) {
        out() << "error\tthe SQL store does not open\n";
        return 1;
    }
    CUser user;
    user.m_strLoginName = login;
    out() << "user\t" << store.SetUser(user) << '\n';
    CUserResults results;
    store.LoadHistorySummary(results);
    out() << "time\t" << results.GetTime() << "\tpages=" << results.GetCount() << '\n';
    QStringList courses = results.m_courses.keys();
    courses.sort();
    for (const QString& course : courses) {
        out() << "course\t" << course << "\ttime=" << results.GetTime(course) << "\tpages=" << results.GetCount(course) << '\n';
        out() << "history\t" << QString(store.GetHistoryXml(store.GetUserId(), course)).replace(QStringLiteral("\r\n"), QStringLiteral("\n  "))
              << '\n';
    }
    store.CollectCourseScores(results.m_scores);
    for (const auto& [course, score] : results.m_scores) {
        out() << "score\t" << course << "\tpoints=" << score->points << "\tattempts=" << score->attempts
              << "\trepeated=" << score->repeated << "\tdatabase=" << score->databasePath << '\n';
    }
    out().flush();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 3 && args[1] == QStringLiteral("check"))
        return check(args[2]);
    if (args.size() >= 4 && args[1] == QStringLiteral("write-loop"))
        return writeLoop(args[2], args[3].toLongLong());
    StderrReporter reporter;
    SetUserMessageReporter(&reporter);
    if (args.size() >= 4 && args[1] == QStringLiteral("sql"))
        return sqlStatistics(args[2], args[3]);
    if (args.size() >= 3 && args[1] == QStringLiteral("sql-append"))
        return sqlAppend(args[2].toLongLong());
    if (args.size() >= 3 && args[1] == QStringLiteral("sql-put"))
        return sqlPut(args[2].toLongLong());
    if (args.size() >= 3 && args[1] == QStringLiteral("sql-write-loop"))
        return sqlWriteLoop(args[2].toLongLong());
    std::fputs("usage: userfile_probe check <file> | write-loop <file> <first step> | sql <configuration> <login> |"
               " sql-append <count> | sql-put <count> | sql-write-loop <first step>\n",
               stderr);
    return 2;
}
