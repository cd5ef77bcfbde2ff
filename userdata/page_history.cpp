#include "userdata/page_history.h"

#include "userdata/user_data_codec.h"

#include <QIODevice>

using namespace UserDataCodec;

bool CPageHistory::AddVisit(int64_t start, int64_t end)
{
    if (m_seen.contains({start, end}))
        return false;
    m_seen.insert({start, end});
    m_visits.push_back({start, end});
    m_nTotalSeconds += end - start;
    return true;
}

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

bool WriteHistoryRecord(QIODevice& stream, const HistoryRecord& record)
{
    return WriteString(stream, record.courseId) && WriteString(stream, record.pageId)
        && WriteUInt64(stream, record.start) && WriteUInt64(stream, record.end);
}

namespace {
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
    for (const QString& pageId : pages.PageIds())
        xml += HistoryXmlItem(pageId, pages.Page(pageId).m_nTotalSeconds);
    return xml + HistoryXmlTail();
}
