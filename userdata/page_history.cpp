/*
 * Keeps a learner's page visits and turns history records into course totals and XML. CPageHistory
 * collects a page's distinct visits and their seconds. CPageHistoryMap holds one CPageHistory per
 * page id and keeps the ids in the order they were first seen, and HistoryXml follows that order
 * when it joins the head, one item per page and the tail. SummarizeHistory reads the raw records
 * itself, sorts them and fills the course totals of a CUserResults after clearing its earlier
 * history. The record read and write functions handle the four fields in the same order: course
 * id, page id, start, end.
 */
#include "userdata/page_history.h"

#include "userdata/user_data_codec.h"
#include "userdata/user_results.h"

#include <QIODevice>

#include <algorithm>

using namespace UserDataCodec;

// A repeated pair leaves both the total and the list unchanged. AddVisit(100, 160) adds 60 and
// returns true; a second AddVisit(100, 160) returns false.
bool CPageHistory::AddVisit(int64_t start, int64_t end)
{
    if (m_seen.contains({start, end}))
        return false;
    m_seen.insert({start, end});
    m_visits.push_back({start, end});
    m_nTotalSeconds += end - start;
    return true;
}

// The page object is held through a shared_ptr, so the returned reference stays valid when later
// inserts grow the hash. The id is appended to m_order only when the page is created, so each id
// appears there once.
CPageHistory& CPageHistoryMap::FindOrAdd(const QString& pageId, bool* created)
{
    auto it = m_pages.find(pageId);
    if (created)
        *created = it == m_pages.end();
    if (it == m_pages.end()) {
        it = m_pages.insert(pageId, std::make_shared<CPageHistory>());
        m_order.append(pageId);
    }
    return **it;
}

bool ReadHistoryRecord(QIODevice& stream, HistoryRecord& record)
{
    return ReadString(stream, record.courseId) && ReadString(stream, record.pageId)
        && ReadUInt64(stream, record.start) && ReadUInt64(stream, record.end);
}

void SummarizeHistory(QByteArrayView stream, CUserResults& results)
{
    results.ResetHistory();
    // The visits sorted by course, page and times put repeated visits and
    // the pages of a course side by side; no text is made but the courses'.
    struct Visit
    {
        RawString course;
        RawString page;
        int64_t start;
        int64_t end;
    };
    std::vector<Visit> visits;
    for (;;) {
        Visit visit;
        uint64_t start = 0;
        uint64_t end = 0;
        // Any value that cannot be read ends the loop, the end of the data included; the records
        // read before it are kept.
        if (!ReadString(stream, visit.course) || !ReadString(stream, visit.page) || !ReadUInt64(stream, start)
            || !ReadUInt64(stream, end))
            break;
        // A record with an empty page or course, or with a time that does not convert, is skipped,
        // and reading goes on with the next record.
        if (visit.page.units == 0 || !FileTimeToSeconds(start, visit.start) || !FileTimeToSeconds(end, visit.end)
            || visit.course.units == 0)
            continue;
        visits.push_back(visit);
    }
    std::sort(visits.begin(), visits.end(), [](const Visit& a, const Visit& b) {
        if (const int c = RawString::Compare(a.course, b.course))
            return c < 0;
        if (const int c = RawString::Compare(a.page, b.page))
            return c < 0;
        return std::pair(a.start, a.end) < std::pair(b.start, b.end);
    });
    // Sums wrap as the stored 64-bit values do, whatever their order.
    uint64_t total = 0;
    int32_t count = 0;
    for (size_t i = 0; i < visits.size();) {
        const RawString& course = visits[i].course;
        uint64_t seconds = 0;
        int32_t pages = 0;
        // Within a course, a new page id adds one page, and a visit equal to the previous visit of
        // the same page adds no seconds. Example: page A with (10,20), (10,20), (30,50) gives 1
        // page and 30 seconds.
        for (; i < visits.size() && visits[i].course == course; ++i) {
            const Visit& visit = visits[i];
            if (i == 0 || !(visits[i - 1].course == course) || !(visits[i - 1].page == visit.page))
                ++pages;
            else if (visits[i - 1].start == visit.start && visits[i - 1].end == visit.end)
                continue;
            seconds += uint64_t(visit.end) - uint64_t(visit.start);
        }
        results.m_courses.insert(course.ToString(), CourseInfo_t{int64_t(seconds), pages});
        total += seconds;
        count += pages;
    }
    results.m_nTotalTime = int64_t(total);
    results.m_nCount = count;
}

bool WriteHistoryRecord(QIODevice& stream, const HistoryRecord& record)
{
    return WriteString(stream, record.courseId) && WriteString(stream, record.pageId)
        && WriteUInt64(stream, record.start) && WriteUInt64(stream, record.end);
}

namespace {
// Ampersand, angle brackets and double quote become entities. An apostrophe passes unchanged,
// because the value is written in double quotes. A tab becomes &#9;, and any other unit below 0x20
// becomes U+FFFD.
QString escapeAttribute(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&': out += QStringLiteral("&amp;"); break;
        case u'<': out += QStringLiteral("&lt;"); break;
        case u'>': out += QStringLiteral("&gt;"); break;
        case u'"': out += QStringLiteral("&quot;"); break;
        default:
            // XML takes tab, line feed and carriage return only as references
            // and no other control character at all.
            if (c.unicode() == 9 || c.unicode() == 10 || c.unicode() == 13)
                out += QStringLiteral("&#%1;").arg(c.unicode());
            else if (c.unicode() < 0x20)
                out += QChar(QChar::ReplacementCharacter);
            else
                out += c;
        }
    }
    return out;
}
} // namespace

QString HistoryXmlHead()
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-16\"?>\r\n<history>\r\n");
}

QString HistoryXmlItem(const QString& pageId, int64_t seconds)
{
    // Keeps the low 32 bits as a signed number: 4294967297 seconds gives 1, and 4294967295 gives
    // -1.
    const int32_t low = int32_t(uint32_t(uint64_t(seconds)));
    return QStringLiteral("  <item ident=\"%1\" seconds=\"%2\" />\r\n").arg(escapeAttribute(pageId), QString::number(low));
}

QString HistoryXmlTail()
{
    return QStringLiteral("</history>\r\n");
}

QString HistoryXml(const CPageHistoryMap& pages)
{
    QString xml = HistoryXmlHead();
    // Items come in first-seen order. Every id in the list has an entry, because FindOrAdd adds
    // the two together.
    for (const QString& pageId : pages.PageIds())
        xml += HistoryXmlItem(pageId, pages.Page(pageId).m_nTotalSeconds);
    return xml + HistoryXmlTail();
}
