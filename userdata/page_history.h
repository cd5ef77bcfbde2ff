#pragma once

// A learner's page visits as the history operations gather them from the
// stored records: per page its visits and total seconds, per course its
// pages. Times are seconds since 1970.

#include <QByteArrayView>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class QIODevice;
class CUserResults;

class CPageStartEnd
{
public:
    int64_t start = 0;
    int64_t end = 0;
};

class CPageHistory
{
public:
    // Adds the visit unless one with the same start and end is there; the
    // page's total grows by end minus start (negative for a visit that ends
    // before it starts).
    bool AddVisit(int64_t start, int64_t end);

    int64_t m_nTotalSeconds = 0;
    std::vector<CPageStartEnd> m_visits;

private:
    QSet<std::pair<int64_t, int64_t>> m_seen;
};

// Pages in the order they were first met, for a stable history XML.
class CPageHistoryMap
{
public:
    // The page's entry; made when missing (then *created is set).
    CPageHistory& FindOrAdd(const QString& pageId, bool* created = nullptr);
    const QStringList& PageIds() const { return m_order; }
    const CPageHistory& Page(const QString& pageId) const { return *m_pages.value(pageId); }
    qsizetype Count() const { return m_order.size(); }

private:
    QHash<QString, std::shared_ptr<CPageHistory>> m_pages;
    QStringList m_order;
};

class CCourseHistory
{
public:
    int32_t m_nPages = 0;
    int64_t m_nTotalSeconds = 0;
    CPageHistoryMap m_pages;
};

// One record of the stream "History2": course id, page id, visit start and
// end as FILETIMEs.
struct HistoryRecord
{
    QString courseId;
    QString pageId;
    uint64_t start = 0;
    uint64_t end = 0;
};

// Reads the records of a history stream in order and hands each one whose
// page id is not empty and whose times convert to the visitor, as seconds.
// Reading ends at the end of the stream or at a value that cannot be read.
template <typename Visitor>
void ReadHistoryRecords(QIODevice& stream, Visitor&& visit);

bool ReadHistoryRecord(QIODevice& stream, HistoryRecord& record);

// The history part of a learner's summary (courses, count and total time)
// from the bytes of a history stream, read as ReadHistoryRecords reads it,
// records without a course passed over: per course the seconds of its
// visits, a page's visit with the start and end of an earlier one counted
// once, and its distinct pages.
void SummarizeHistory(QByteArrayView stream, CUserResults& results);
bool WriteHistoryRecord(QIODevice& stream, const HistoryRecord& record);
// The history XML of the pages: UTF-16 declaration, one "item" per page with
// its id (escaped as an attribute value) and the low 32 bits of its total.
QString HistoryXml(const CPageHistoryMap& pages);
// Its parts, for a writer that has the pages one by one: the declaration
// and opening tag, one item line, the closing tag.
QString HistoryXmlHead();
QString HistoryXmlItem(const QString& pageId, int64_t seconds);
QString HistoryXmlTail();

#include "userdata/user_data_codec.h"

template <typename Visitor>
void ReadHistoryRecords(QIODevice& stream, Visitor&& visit)
{
    HistoryRecord record;
    while (ReadHistoryRecord(stream, record)) {
        if (record.pageId.isEmpty())
            continue;
        int64_t start = 0;
        int64_t end = 0;
        if (!UserDataCodec::FileTimeToSeconds(record.start, start) || !UserDataCodec::FileTimeToSeconds(record.end, end))
            continue;
        visit(record.courseId, record.pageId, start, end);
    }
}
