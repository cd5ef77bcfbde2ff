/*
 * Parses and writes "key=value;..." initialisation strings. split walks the text once into pairs,
 * keeping each value unescaped together with where it stood in the raw text. Parse keeps those
 * pairs for Has and Value, Masked uses the positions to overwrite password values in place, and
 * Build writes pairs in the form split reads back.
 */
#include "framework/sql/initialization_string.h"

namespace {

// Both spellings of the password key are masked, compared without regard to case.
bool isPasswordKey(const QString& key)
{
    return key.compare(u"Password", Qt::CaseInsensitive) == 0 || key.compare(u"Pwd", Qt::CaseInsensitive) == 0;
}

} // namespace

std::vector<CInitializationString::Pair> CInitializationString::split(const QString& text)
{
    std::vector<Pair> pairs;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        // Key: up to a single "=", where "==" stands for "=" itself.
        QString key;
        bool haveEquals = false;
        // Stops at the first lone "=" or at a ";"; for example "a==b=c" gives the key "a=b" and
        // leaves i on "c".
        while (i < n) {
            const QChar c = text.at(i);
            if (c == u'=') {
                if (i + 1 < n && text.at(i + 1) == u'=') {
                    key += u'=';
                    i += 2;
                    continue;
                }
                haveEquals = true;
                ++i;
                break;
            }
            if (c == u';')
                break;
            key += c;
            ++i;
        }
        if (!haveEquals) { // a piece without "=": nothing to keep
            // Also steps over the ";" that ended the key, or past the end of the text.
            ++i;
            continue;
        }
        while (i < n && text.at(i).isSpace())
            ++i;
        Pair pair;
        pair.key = key.trimmed();
        // valueStart is taken after the leading blanks, so Masked keeps them; for a quoted value
        // it points at the opening quote.
        pair.valueStart = i;
        // For Password="x;""y" the value is x;"y and valueLength covers both quotes; anything
        // after the closing quote up to the ";" is dropped.
        if (i < n && (text.at(i) == u'"' || text.at(i) == u'\'')) {
            const QChar quote = text.at(i++);
            while (i < n) {
                if (text.at(i) == quote) {
                    if (i + 1 < n && text.at(i + 1) == quote) {
                        pair.value += quote;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                pair.value += text.at(i++);
            }
            pair.valueLength = i - pair.valueStart;
            while (i < n && text.at(i) != u';')
                ++i;
        } else {
            // An unquoted value ends at the next ";" or at the end; its length includes trailing
            // blanks, which the trimmed value drops.
            const qsizetype end = text.indexOf(u';', i);
            const qsizetype stop = end < 0 ? n : end;
            pair.value = text.mid(i, stop - i).trimmed();
            pair.valueLength = stop - i;
            i = stop;
        }
        ++i; // the ";"
        // Pairs with an empty key ("=x") are dropped; repeated keys are all kept, in order.
        if (!pair.key.isEmpty())
            pairs.push_back(std::move(pair));
    }
    return pairs;
}

CInitializationString CInitializationString::Parse(const QString& text)
{
    CInitializationString result;
    result.m_pairs = split(text);
    return result;
}

bool CInitializationString::Has(const QString& key) const
{
    for (const Pair& pair : m_pairs) {
        if (pair.key.compare(key, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString CInitializationString::Value(const QString& key) const
{
    // Searched from the end, so the last of a repeated key wins.
    for (auto it = m_pairs.rbegin(); it != m_pairs.rend(); ++it) {
        if (it->key.compare(key, Qt::CaseInsensitive) == 0)
            return it->value;
    }
    return {};
}

QString CInitializationString::Masked(const QString& text)
{
    QString masked = text;
    const std::vector<Pair> pairs = split(text);
    // From the end, so that earlier positions stay valid.
    for (auto it = pairs.rbegin(); it != pairs.rend(); ++it) {
        // Every password pair is replaced, repeats included, and the replacement covers the
        // value's quotes and trailing blanks.
        if (isPasswordKey(it->key))
            masked.replace(it->valueStart, it->valueLength, QStringLiteral("*****"));
    }
    return masked;
}

QString CInitializationString::Build(const std::vector<std::pair<QString, QString>>& pairs)
{
    QString text;
    for (const auto& [key, value] : pairs) {
        // A missing key already reads back as an empty value, so an empty value is left out along
        // with its key.
        if (value.isEmpty())
            continue;
        if (!text.isEmpty())
            text += u';';
        text += QString(key).replace(u'=', QStringLiteral("=="));
        text += u'=';
        // A value with blanks at either end is quoted because split would trim it otherwise; only
        // '"' is doubled, since the value is put in '"'.
        const bool quote = value.contains(u';') || value.contains(u'"') || value.contains(u'\'')
            || value.front().isSpace() || value.back().isSpace();
        if (quote)
            text += u'"' + QString(value).replace(u'"', QStringLiteral("\"\"")) + u'"';
        else
            text += value;
    }
    return text;
}
