/*
 * Replaces "%1".."%9" in one left-to-right scan that copies each insertion whole and never scans
 * it again.
 */
#include "platform/resources/message_text.h"

namespace Resources {

QString FillInsertions(const QString& text, const QStringList& insertions)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'%' && i + 1 < text.size() && text.at(i + 1) >= u'1' && text.at(i + 1) <= u'9') {
            const int index = text.at(i + 1).unicode() - u'1';
            // A digit whose insertion is absent falls through, so with insertions {"a"}, "%1 %2"
            // gives "a %2".
            if (index < insertions.size()) {
                result += insertions.at(index);
                ++i;
                continue;
            }
        }
        result += c;
    }
    return result;
}

} // namespace Resources
