/*
 * Owns the topics in creation order and builds two views of raw pointers into that list: a key
 * index sorted ignoring case for binary search, and an output table of the topics that have tags.
 * AddTopic keeps a count per key so that only known keys cost a search, and it marks both views
 * stale because it changes the list they point into. BuildIndex must run after the last AddTopic
 * before FindTopic is used.
 */
#include "model/formatter/topic_log.h"

#include "framework/core/error_reporter.h"
#include "model/formatter/formatter_messages.h"

#include <QSet>

#include <algorithm>

void CTopicLog::Clear()
{
    m_keyIndex.clear();
    m_output.clear();
    m_topics.clear();
    m_keyCounts.clear();
    m_indexBuilt = false;
}

void CTopicLog::AddTopic(std::unique_ptr<CTopic> topic, int flags)
{
    // Most keys are new: only a known key needs the search of the list.
    auto old = m_topics.end();
    // The count and the == search are case-sensitive, so keys differing only in case are not
    // duplicates here.
    if (m_keyCounts.value(topic->key) > 0)
        old = std::find_if(m_topics.begin(), m_topics.end(), [&](const auto& t) { return t->key == topic->key; });
    if (old != m_topics.end()) {
        GetErrorReporter().Report(QStringLiteral("Duplicate topic \"%1\".").arg(topic->key));
        // A replaced or tagless old topic is dropped and the new one takes its key; otherwise the
        // new topic is renamed and both stay.
        if (flags == ReplaceDuplicate || (*old)->Tags().empty()) {
            --m_keyCounts[(*old)->key];
            m_topics.erase(old);
        } else {
            // Keys of the topics after the old one decide the first free number.
            QSet<QString> following;
            for (auto it = old + 1; it != m_topics.end(); ++it)
                following.insert((*it)->key);
            // If a topic after the old one is keyed "k_1", a new "k" becomes "k_2".
            for (int n = 1;; ++n) {
                const QString candidate = topic->key + QStringLiteral("_%1").arg(n);
                if (!following.contains(candidate)) {
                    topic->key = candidate;
                    break;
                }
            }
        }
    }
    m_indexBuilt = false;
    ++m_keyCounts[topic->key];
    m_topics.push_back(std::move(topic));
}

void CTopicLog::BuildIndex(bool sortOutput)
{
    m_keyIndex.clear();
    m_output.clear();
    m_keyIndex.reserve(m_topics.size());
    m_output.reserve(m_topics.size());
    for (const auto& t : m_topics) {
        m_keyIndex.push_back(t.get());
        if (!t->Tags().empty())
            m_output.push_back(t.get());
    }
    // Stable sorts keep creation order among equal keys or equal level and title pairs, so
    // FindTopic returns the earliest created of keys equal ignoring case.
    std::stable_sort(m_keyIndex.begin(), m_keyIndex.end(), [](const CTopic* a, const CTopic* b) {
        return a->key.compare(b->key, Qt::CaseInsensitive) < 0;
    });
    if (sortOutput) {
        std::stable_sort(m_output.begin(), m_output.end(), [](const CTopic* a, const CTopic* b) {
            if (a->level != b->level)
                return a->level < b->level;
            return a->title.compare(b->title, Qt::CaseInsensitive) < 0;
        });
    }
    m_indexBuilt = true;
}

CTopic* CTopicLog::FindTopic(const QString& key) const
{
    auto it = std::lower_bound(m_keyIndex.begin(), m_keyIndex.end(), key, [](const CTopic* t, const QString& k) {
        return t->key.compare(k, Qt::CaseInsensitive) < 0;
    });
    if (it != m_keyIndex.end() && (*it)->key.compare(key, Qt::CaseInsensitive) == 0)
        return *it;
    return nullptr;
}

CTopic* CTopicLog::FindTopicByName(const QString& key) const
{
    for (const auto& t : m_topics) {
        if (t->key.compare(key, Qt::CaseInsensitive) == 0)
            return t.get();
    }
    // The report carries an empty file name and line -1.
    ReportFormatError(QString(), -1, FmtMsg::TopicNotFound, key);
    return nullptr;
}

QString CTopicLog::GetDocTitle(qsizetype index) const
{
    // On an empty list -1 stays -1 and an empty text is returned.
    if (index == -1)
        index = m_docTitles.size() - 1;
    return (index >= 0 && index < m_docTitles.size()) ? m_docTitles[index] : QString();
}

QString CTopicLog::GetInputName(qsizetype index) const
{
    if (index == -1)
        index = m_inputNames.size() - 1;
    return (index >= 0 && index < m_inputNames.size()) ? m_inputNames[index] : QString();
}
