#pragma once

// Reads the learners of an installation learner by learner, on threads of
// its own or on the caller's: the owner takes what was read so far at any
// time (TakeRead), may ask for some learners first (Prioritize, for the
// table on screen) and may cancel. A store that fails stops the read: the
// state becomes Failed with the reason, and the learners not read stay
// waiting, so that Start on them again retries. The loader touches no
// window and none of the owner's data.

#include "reporter/core/learner_reader.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class CLearnerLoader
{
public:
    enum class State { Idle, Running, Done, Failed, Cancelled };

    CLearnerLoader(LearnerStore store, std::vector<LearnerJob> jobs);
    // Cancels and waits for the threads.
    ~CLearnerLoader();
    CLearnerLoader(const CLearnerLoader&) = delete;
    CLearnerLoader& operator=(const CLearnerLoader&) = delete;

    // Reads the learners of the indices, in that order, on a few threads of
    // the loader's own (an SQL store gets a connection per thread).
    void Start(const std::vector<int>& indices);
    // The same on the calling thread, until the read ends; between batches
    // pump runs (it may cancel).
    void Run(const std::vector<int>& indices, const std::function<void()>& pump = {});
    // Learners to read before the others still waiting.
    void Prioritize(const std::vector<int>& indices);
    void Cancel();
    // Waits until the threads have ended.
    void Wait();

    // What was read since the last call.
    std::vector<LearnerSummary> TakeRead();
    // Texts the store reported while reading (a damaged results archive).
    QStringList TakeMessages();

    State GetState() const;
    // Running: some thread is still reading or something is left to take.
    bool IsBusy() const;
    QString FailureReason() const;
    const LearnerStore& Store() const { return m_store; }
    int Total() const { return m_total; }
    int ReadCount() const { return m_readCount; }

private:
    void prepare(const std::vector<int>& indices, int threads);
    // Reads until nothing waits, the read is cancelled or the store fails.
    void work(const std::function<void()>& pump);
    // Up to count waiting learners, those asked for first; empty at the end.
    std::vector<int> next(int count);

    const LearnerStore m_store;
    const std::vector<LearnerJob> m_jobs;

    mutable std::mutex m_mutex;
    std::deque<int> m_waiting;
    std::deque<int> m_first;
    std::vector<char> m_taken; // per job: handed to a thread or read
    std::vector<LearnerSummary> m_read;
    QStringList m_messages;
    QString m_failure;
    State m_state = State::Idle;
    int m_running = 0;
    int m_total = 0;
    std::atomic<int> m_readCount{0};
    std::atomic<bool> m_cancel{false};
    std::vector<std::thread> m_threads;
};
