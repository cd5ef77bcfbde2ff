/*
 * Hands out the indices of learners to read in batches, either to worker threads or to the calling
 * thread, and gathers the summaries, messages and first failure under one mutex. prepare resets
 * the shared state, work loops until next returns nothing, and the last worker to end sets the
 * final state. Each worker installs ThreadMessages for its own thread, so the store's reports are
 * collected as text instead of shown.
 */
#include "reporter/core/learner_loader.h"

#include "framework/core/error_reporter.h"
#include "framework/core/user_message.h"
#include "userdata/user_data_host.h"

#include <algorithm>

namespace {

// While it lives, what the stores would show from this thread is kept as
// texts; questions are answered as a message box's OK or No would be.
class ThreadMessages final : public IErrorReporter, public IUserDataHost
{
public:
    // Installs itself for the thread that constructs it and removes itself in the destructor, so
    // it must live on the reading thread for as long as that thread reads.
    ThreadMessages()
    {
        SetThreadUserMessageReporter(this);
        SetThreadErrorReporter(this);
        IUserDataHost::setCurrentForThread(this);
    }
    ~ThreadMessages() override
    {
        SetThreadUserMessageReporter(nullptr);
        SetThreadErrorReporter(nullptr);
        IUserDataHost::setCurrentForThread(nullptr);
    }

    void Report(const QString& text) override { texts.append(text.trimmed()); }
    UserDataAnswer Ask(uint32_t, const QString& text, UserDataQuestion kind) override
    {
        texts.append(text.trimmed());
        // Questions of the OK kind are answered OK and all others No, and no login dialog is ever
        // run.
        return kind == UserDataQuestion::Ok ? UserDataAnswer::Ok : UserDataAnswer::No;
    }
    bool RunLogInDialog(QString&, QString&) override { return false; }
    QString SettingsKey() const override { return {}; }
    void RequestClose() override {}

    QStringList texts;
};

} // namespace

CLearnerLoader::CLearnerLoader(LearnerStore store, std::vector<LearnerJob> jobs)
    : m_store(std::move(store)), m_jobs(std::move(jobs)), m_taken(m_jobs.size(), 0)
{
}

CLearnerLoader::~CLearnerLoader()
{
    Cancel();
    Wait();
}

void CLearnerLoader::prepare(const std::vector<int>& indices, int threads)
{
    // The old threads are joined before the shared state is reset, so none of them sees the new
    // queues.
    Wait();
    std::lock_guard lock(m_mutex);
    m_waiting.assign(indices.begin(), indices.end());
    m_first.clear();
    // Every job is marked taken and only the requested ones are cleared. As a result, Prioritize
    // and next hand out nothing else, and an index given twice is read once.
    std::fill(m_taken.begin(), m_taken.end(), char(1));
    for (int index : indices)
        m_taken[size_t(index)] = 0;
    m_failure.clear();
    m_total = int(indices.size());
    m_readCount = 0;
    m_cancel = false;
    // This is set before any thread starts, so the thread that brings the count to zero knows it
    // is the last.
    m_running = threads;
    m_state = State::Running;
}

void CLearnerLoader::Start(const std::vector<int>& indices)
{
    // A few threads at once, each with its own files or its own connection;
    // one core is left to the program's window.
    const int threads = std::clamp(int(std::thread::hardware_concurrency()) - 1, 1, 6);
    prepare(indices, threads);
    for (int i = 0; i < threads; ++i)
        m_threads.emplace_back([this] { work({}); });
}

void CLearnerLoader::Run(const std::vector<int>& indices, const std::function<void()>& pump)
{
    prepare(indices, 1);
    work(pump);
}

void CLearnerLoader::work(const std::function<void()>& pump)
{
    ThreadMessages messages;
    CLearnerReader reader(m_store);
    const int batch = CLearnerReader::BatchSize(m_store);
    bool failed = false;
    for (;;) {
        const std::vector<int> indices = next(batch);
        if (indices.empty())
            break;
        std::vector<LearnerSummary> read;
        QString reason;
        if (!reader.Read(m_jobs, indices, read, &reason, &messages.texts)) {
            std::lock_guard lock(m_mutex);
            // A read cancelled meanwhile ends as cancelled; otherwise the
            // first failure is the read's, and the other threads stop too.
            if (!m_cancel) {
                m_failure = reason;
                failed = true;
                // Setting the cancel flag makes next return an empty batch to the other threads,
                // so they end.
                m_cancel = true;
            }
            break;
        }
        {
            std::lock_guard lock(m_mutex);
            m_readCount += int(read.size());
            std::move(read.begin(), read.end(), std::back_inserter(m_read));
        }
        if (pump)
            pump();
    }
    std::lock_guard lock(m_mutex);
    m_messages += messages.texts;
    if (failed)
        m_state = State::Failed;
    // A Failed state set by any thread stays. Otherwise the last thread picks Cancelled or Done.
    if (--m_running == 0 && m_state == State::Running)
        m_state = m_cancel ? State::Cancelled : State::Done;
}

std::vector<int> CLearnerLoader::next(int count)
{
    std::vector<int> indices;
    if (m_cancel)
        return indices;
    std::lock_guard lock(m_mutex);
    // Entries asked for first are drained before the waiting ones. Entries already taken are
    // dropped, so repeated Prioritize calls cost nothing. With count 8 and m_first holding 5, 5,
    // 9, the batch is 5, 9 and six waiting entries.
    for (std::deque<int>* queue : {&m_first, &m_waiting}) {
        while (!queue->empty() && int(indices.size()) < count) {
            const int index = queue->front();
            queue->pop_front();
            if (m_taken[size_t(index)])
                continue;
            m_taken[size_t(index)] = 1;
            indices.push_back(index);
        }
    }
    return indices;
}

void CLearnerLoader::Prioritize(const std::vector<int>& indices)
{
    std::lock_guard lock(m_mutex);
    for (int index : indices) {
        if (index >= 0 && size_t(index) < m_taken.size() && !m_taken[size_t(index)])
            m_first.push_back(index);
    }
}

void CLearnerLoader::Cancel()
{
    // Only sets the flag: threads notice it at their next batch, so a batch being read still
    // finishes.
    m_cancel = true;
}

void CLearnerLoader::Wait()
{
    for (std::thread& thread : m_threads) {
        if (thread.joinable())
            thread.join();
    }
    m_threads.clear();
}

std::vector<LearnerSummary> CLearnerLoader::TakeRead()
{
    std::lock_guard lock(m_mutex);
    return std::exchange(m_read, {});
}

QStringList CLearnerLoader::TakeMessages()
{
    std::lock_guard lock(m_mutex);
    return std::exchange(m_messages, {});
}

CLearnerLoader::State CLearnerLoader::GetState() const
{
    std::lock_guard lock(m_mutex);
    return m_state;
}

bool CLearnerLoader::IsBusy() const
{
    std::lock_guard lock(m_mutex);
    // Stays true after the threads end until the owner has taken every summary.
    return m_state == State::Running || !m_read.empty();
}

QString CLearnerLoader::FailureReason() const
{
    std::lock_guard lock(m_mutex);
    return m_failure;
}
