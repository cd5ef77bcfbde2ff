#pragma once

// Reads learners' summaries (history times and course scores) from one
// store, on the thread that made the reader: per-user compound files one by
// one, or the SQL tables many learners to a query over a connection of the
// reader's own (Qt Sql connections belong to the thread that opens them).
// Nothing is shown from here: the store's failure comes back as a reason,
// and what the store would have shown (a damaged results archive) as texts.

#include "userdata/user_results.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class CUserDataSql;

// Where the learners' data are, in a form another thread can open.
struct LearnerStore
{
    enum class Kind { Files, Sql };
    Kind kind = Kind::Files;
    QString initString;     // SQL: the connection's initialisation string
    QString name;           // shown in messages: the store's file or database
    int busyTimeoutMs = -1; // SQLite: how long a read waits for a writer; -1 the data source's own
};

// One learner to read: the login and, for compound files, the user file
// (empty: the learner has no file).
struct LearnerJob
{
    QString login;
    QString file;
};

struct LearnerSummary
{
    int index = -1;       // in the job list
    bool hasData = false; // the learner's data could be opened
    std::shared_ptr<CUserResults> results;
};

class CLearnerReader
{
public:
    explicit CLearnerReader(const LearnerStore& store);
    ~CLearnerReader();
    CLearnerReader(const CLearnerReader&) = delete;
    CLearnerReader& operator=(const CLearnerReader&) = delete;

    // Reads the jobs of the indices into out (in the same order). False when
    // the store failed: reason says why, out is left as it was. Texts the
    // store reports meanwhile are added to messages.
    bool Read(const std::vector<LearnerJob>& jobs, const std::vector<int>& indices, std::vector<LearnerSummary>& out,
              QString* reason, QStringList* messages);

    // The number of learners a read should take at once for the store.
    static int BatchSize(const LearnerStore& store);

private:
    bool readFiles(const std::vector<LearnerJob>& jobs, const std::vector<int>& indices, std::vector<LearnerSummary>& out);
    bool readSql(const std::vector<LearnerJob>& jobs, const std::vector<int>& indices, std::vector<LearnerSummary>& out,
                 QString* reason, QStringList* messages);

    LearnerStore m_store;
    class QuietSql;
    std::unique_ptr<QuietSql> m_sql;
};
