/*
 * Reads the summaries of one batch of learners, given as indices into the jobs, from per-learner
 * files or from an SQL store. A reader opens its SQL connection on the first batch and keeps it
 * for later ones; the loader makes one reader per thread. The store's texts are collected and
 * passed to the caller instead of being shown.
 */
#include "reporter/core/learner_reader.h"

#include "userdata/user_data_sql.h"
#include "userdata/user_data_storage.h"

// The SQL store with its texts kept for the caller instead of shown.
class CLearnerReader::QuietSql : public CUserDataSql
{
public:
    QStringList texts;
    void Report(const QString& text) override { texts.append(text); }
};

CLearnerReader::CLearnerReader(const LearnerStore& store) : m_store(store) {}

CLearnerReader::~CLearnerReader() = default;

int CLearnerReader::BatchSize(const LearnerStore& store)
{
    // SQL: two queries for this many learners; files: a small share of the
    // work, so that a learner asked for first waits little.
    return store.kind == LearnerStore::Kind::Sql ? 100 : 8;
}

bool CLearnerReader::Read(const std::vector<LearnerJob>& jobs, const std::vector<int>& indices,
                          std::vector<LearnerSummary>& out, QString* reason, QStringList* messages)
{
    if (m_store.kind == LearnerStore::Kind::Sql)
        return readSql(jobs, indices, out, reason, messages);
    return readFiles(jobs, indices, out);
}

bool CLearnerReader::readFiles(const std::vector<LearnerJob>& jobs, const std::vector<int>& indices,
                               std::vector<LearnerSummary>& out)
{
    for (int index : indices) {
        const LearnerJob& job = jobs[size_t(index)];
        LearnerSummary summary;
        summary.index = index;
        summary.results = std::make_shared<CUserResults>();
        CUserDataStorage storage;
        // An empty path or a file that does not open still gives a summary, with hasData false and
        // empty results, so reading files never fails.
        if (!job.file.isEmpty() && storage.OpenFile(job.file, false)) {
            storage.LoadHistorySummary(*summary.results);
            storage.CollectCourseScores(summary.results->m_scores);
            storage.Close();
            summary.hasData = true;
        }
        out.push_back(std::move(summary));
    }
    return true;
}

bool CLearnerReader::readSql(const std::vector<LearnerJob>& jobs, const std::vector<int>& indices,
                             std::vector<LearnerSummary>& out, QString* reason, QStringList* messages)
{
    if (!m_sql) {
        auto sql = std::make_unique<QuietSql>();
        // After a failed open nothing is kept, so the next Read tries to open again. The reason is
        // the store's texts, one per line.
        if (!sql->OpenDataSource(m_store.initString)) {
            if (reason)
                *reason = sql->texts.join(u'\n');
            return false;
        }
        // The busy timeout is set only for SQLite, and only when the store gives a value of zero
        // or more.
        if (m_store.busyTimeoutMs >= 0 && sql->GetDriver() == CDatabaseSql::Driver::SQLite)
            sql->ExecuteCommand(QStringLiteral("PRAGMA busy_timeout=%1").arg(m_store.busyTimeoutMs));
        m_sql = std::move(sql);
    }
    QStringList logins;
    logins.reserve(qsizetype(indices.size()));
    for (int index : indices)
        logins.append(jobs[size_t(index)].login);
    std::vector<LearnerSummary> read;
    read.reserve(indices.size());
    QStringList damaged;
    QString failure;
    const bool ok = m_sql->ReadSummaries(
        logins,
        [&](int i, CUserResults& results) {
            LearnerSummary summary;
            // The callback's i is a position in logins, which follow the order of indices, so it
            // maps back to the job index. A learner the store reports nothing for gets no summary.
            summary.index = indices[size_t(i)];
            summary.hasData = true;
            summary.results = std::make_shared<CUserResults>(std::move(results));
            read.push_back(std::move(summary));
        },
        &failure, &damaged);
    if (messages)
        *messages += damaged;
    // The texts are cleared after every batch so they do not pile up. The damaged-archive texts
    // reach the caller even when the read fails.
    m_sql->texts.clear();
    if (!ok) {
        if (reason)
            *reason = failure;
        return false;
    }
    // Summaries are added to out only when the whole batch succeeded.
    for (LearnerSummary& summary : read)
        out.push_back(std::move(summary));
    return true;
}
