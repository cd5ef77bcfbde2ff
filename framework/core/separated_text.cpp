/*
 * Appends one separated-text row to text, quoting cells by the rules in the header.
 */
#include "framework/core/separated_text.h"

void AppendSeparatedRow(QString& text, const QStringList& cells, const QString& separator)
{
    for (qsizetype i = 0; i < cells.size(); ++i) {
        QString value = cells.at(i).trimmed();
        if ((!separator.isEmpty() && value.contains(separator)) || value.contains(u'"') || value.contains(u'\n')
            || value.contains(u'\r'))
            value = u'"' + value.replace(u'"', QLatin1String("\"\"")) + u'"';
        text += value;
        text += i + 1 < cells.size() ? separator : QStringLiteral("\r\n");
    }
}
