/*
 * Reads an installer property string into (name, value) pairs and quotes values so that they read
 * back as one value. The parser walks the text once with a single index: it skips blanks, reads a
 * name up to "=", and then reads a value made of plain and quoted runs. On any refusal it returns
 * before the output list is touched.
 */
#include "platform/msi/property_string.h"

namespace Msi {

bool ParsePropertyString(const QString& text, PropertyList* properties)
{
    PropertyList result;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (true) {
        while (i < n && text.at(i).isSpace())
            ++i;
        if (i >= n)
            break;
        const qsizetype nameStart = i;
        while (i < n && text.at(i) != u'=' && !text.at(i).isSpace())
            ++i;
        // Fails when the name runs into a blank or the end of the text before "=", or when it is
        // empty. For example, "A B=1" fails at "A", and "=1" fails for its empty name.
        if (i >= n || text.at(i) != u'=' || i == nameStart)
            return false;
        const QString name = text.mid(nameStart, i - nameStart).toUpper();
        ++i;
        QString value;
        // A value is a run of plain characters and quoted parts; a quoted part
        // may hold blanks, and "" inside it is one quotation mark.
        while (i < n && !text.at(i).isSpace()) {
            if (text.at(i) != u'"') {
                value += text.at(i++);
                continue;
            }
            ++i;
            bool closed = false;
            while (i < n) {
                if (text.at(i) == u'"') {
                    if (i + 1 < n && text.at(i + 1) == u'"') {
                        value += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                value += text.at(i++);
            }
            if (!closed)
                return false;
        }
        // "NAME=" keeps an empty value. A repeated name is appended again, so every occurrence is
        // kept in order.
        result.append({name, value});
    }
    // The list is written only on success; a null pointer merely checks the text.
    if (properties)
        *properties = result;
    return true;
}

QString QuotePropertyValue(const QString& value)
{
    QString quoted = value;
    // For example, a"b becomes "a""b", which the parser reads back as a"b.
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace Msi
