/*
 * Builds the material table from the questions' material items, merging entries whose idents match
 * without regard to case, and renders the table as formatter lines.
 */
#include "quizmint/core/material_list.h"

#include "framework/xml/xml_helpers.h"

#include <algorithm>

void CMaterialList::Collect(const XmlNode& material)
{
    if (material.isNull())
        return;
    const XmlNodeList items = XmlSelectNodes(material, QStringLiteral("item"));
    for (int32_t i = 0; i < XmlGetLength(items); ++i) {
        const XmlNode item = XmlGetItem(items, i);
        const QString ident = XmlGetAttribute(item, QStringLiteral("ident"));
        // The table keeps 16-bit counts; a larger one is as large as it gets.
        const auto count = uint16_t(std::min<uint32_t>(XmlGetAttributeUInt(item, QStringLiteral("count"), 0), 0xFFFF));
        qsizetype at = 0;
        // Linear search by ident; the table never holds two idents that match without regard to
        // case, because a match is merged instead of appended.
        while (at < m_idents.size() && m_idents[at].compare(ident, Qt::CaseInsensitive) != 0)
            ++at;
        if (at < m_idents.size()) {
            // Only the count can change: counts 3 then 2 for one ident leave 3, and the name stays
            // the first one seen.
            if (count > m_counts[size_t(at)])
                m_counts[size_t(at)] = count;
            continue;
        }
        m_idents.append(ident);
        m_names.append(XmlGetText(item));
        m_counts.push_back(count);
    }
}

QString CMaterialList::GetSource() const
{
    QString source;
    for (qsizetype i = 0; i < m_idents.size(); ++i)
        source += QStringLiteral("@qmMatTab %1|%2|%3\r\n").arg(m_idents[i], QString::number(m_counts[size_t(i)]), m_names[i]);
    return source;
}
