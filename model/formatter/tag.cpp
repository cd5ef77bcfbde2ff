/*
 * Field storage for CTag: reads past the end give empty texts, writes grow the list with empty
 * fields, and example and escaped lines are shaped with TextScan helpers before they are stored.
 */
#include "model/formatter/tag.h"

#include "model/formatter/text_scan.h"

QString CTag::GetFieldText(qsizetype index) const
{
    return (index >= 0 && index < m_fields.size()) ? m_fields[index] : QString();
}

void CTag::SetField(qsizetype index, const QString& text)
{
    if (index < 0)
        return;
    // Setting index 3 on a tag with one field appends empty fields 1 and 2 first, so every later
    // index keeps its meaning.
    while (m_fields.size() <= index)
        m_fields.append(QString());
    m_fields[index] = text;
}

void CTag::AddExampleLine(const QString& text, int baseIndent, int tabSize)
{
    qsizetype end = text.size();
    while (end > 0 && (text[end - 1] == u'\r' || text[end - 1] == u'\n'))
        --end;
    m_fields.append(TextScan::ReindentLines(QStringView(text).first(end), baseIndent, tabSize));
}

void CTag::AddEscapedField(qsizetype index, QStringView text)
{
    const qsizetype end = TextScan::SkipBlanksBack(text, text.size(), 0);
    QString out;
    out.reserve(end + 8);
    for (qsizetype i = 0; i < end; ++i) {
        const QChar c = text[i];
        if (c == u'<' || c == u'>' || c == u'\\')
            out += u'\\';
        out += c;
    }
    SetField(index, out);
}

void CTag::InsertEmptyFields(qsizetype index, qsizetype count)
{
    // An index past the end appends and a negative one inserts at the front; a count of 0 or less
    // adds nothing.
    index = std::clamp<qsizetype>(index, 0, m_fields.size());
    for (qsizetype i = 0; i < count; ++i)
        m_fields.insert(index, QString());
}
