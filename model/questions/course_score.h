#pragma once

// The points and attempts a learner's stored results give one course, per
// question and in total, as the user-data store reads them from a results
// archive.

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

class CQuestionScore
{
public:
    int32_t points = 0;
    int32_t attempts = 0;
};

// Question scores by item ident, kept sorted by ident: results archives
// hold their entries in that order, so filling one appends, and a lookup is
// a binary search (hashing an ident costs more than the search).
class CQuestionScoreMap
{
public:
    using Entry = std::pair<QString, CQuestionScore>;

    // Adds the ident's score, replacing one it had.
    void insert(const QString& ident, const CQuestionScore& score)
    {
        if (m_entries.empty() || m_entries.back().first < ident) {
            m_entries.emplace_back(ident, score);
            return;
        }
        const auto it = lowerBound(m_entries, ident);
        if (it != m_entries.end() && it->first == ident)
            it->second = score;
        else
            m_entries.emplace(it, ident, score);
    }
    // The ident's score; null when it has none.
    const CQuestionScore* find(const QString& ident) const
    {
        const auto it = lowerBound(m_entries, ident);
        return it != m_entries.end() && it->first == ident ? &it->second : nullptr;
    }
    // The ident's score; zeros when it has none.
    CQuestionScore value(const QString& ident) const
    {
        const CQuestionScore* score = find(ident);
        return score ? *score : CQuestionScore{};
    }
    bool contains(const QString& ident) const { return find(ident) != nullptr; }
    // The idents in order.
    QStringList keys() const
    {
        QStringList idents;
        idents.reserve(qsizetype(m_entries.size()));
        for (const Entry& entry : m_entries)
            idents.append(entry.first);
        return idents;
    }
    qsizetype size() const { return qsizetype(m_entries.size()); }
    bool isEmpty() const { return m_entries.empty(); }
    void reserve(qsizetype size) { m_entries.reserve(size_t(size)); }
    void clear() { m_entries.clear(); }
    std::vector<Entry>::const_iterator begin() const { return m_entries.begin(); }
    std::vector<Entry>::const_iterator end() const { return m_entries.end(); }

private:
    template <class Entries>
    static auto lowerBound(Entries& entries, const QString& ident) -> decltype(entries.begin())
    {
        return std::lower_bound(entries.begin(), entries.end(), ident,
                                [](const Entry& entry, const QString& key) { return entry.first < key; });
    }

    std::vector<Entry> m_entries;
};

class CCourseScore
{
public:
    int32_t points = 0;        // sum over the questions
    int32_t attempts = 0;      // sum over the questions
    int32_t repeated = 0;      // questions tried more than once
    QString databasePath;      // as the archive holds it
    CQuestionScoreMap questions; // by item ident

    const CQuestionScore* Find(const QString& ident) const { return questions.find(ident); }
};
