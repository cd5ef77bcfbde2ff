/*
 * Parses INI text into a two-level hash keyed by lower-cased section and key names, keeping only
 * the first occurrence of each. It answers string, leading-digit integer and numbered-list lookups
 * from that hash. Load and Parse both clear first, so a reader holds one description at a time,
 * and a failed Load leaves it empty.
 */
#include "setup/core/ini_reader.h"

#include "framework/core/text_file.h"

#include <QSet>

namespace {

QString StripIniQuotes(const QString& value)
{
    // Quotes are stripped only when both ends hold the same quote mark and there are at least two
    // characters: "'a'" gives a, while "\"a'" and a lone quote stay unchanged.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

} // namespace

bool CIniReader::Load(const QString& path)
{
    Clear();
    QString text;
    if (!CTextFile::ReadWholeFile(path, text))
        return false;
    Parse(text);
    return true;
}

void CIniReader::Clear() { m_sections.clear(); }

void CIniReader::Parse(const QString& text)
{
    Clear();
    QHash<QString, QString>* section = nullptr;
    QSet<QString> seenSections;
    // The text is split on "\n" only; the trim on each line removes a trailing "\r".
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& rawLine : lines) {
        const QString line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[')) {
            const qsizetype close = line.indexOf(u']');
            // Without a "]", the rest of the line is the name: "[ab]" has close 3, so mid(1, 2) is
            // "ab", and "[Data" gives "data".
            const QString name = line.mid(1, close < 0 ? -1 : close - 1).trimmed().toLower();
            // A section named again later adds nothing: the first one is read.
            if (seenSections.contains(name)) {
                // With section null, every key up to the next header is skipped.
                section = nullptr;
                continue;
            }
            seenSections.insert(name);
            section = &m_sections[name];
            continue;
        }
        if (!section)
            continue;
        const qsizetype equals = line.indexOf(u'=');
        // A line with no "=" is skipped. So is one starting with "=", since its key would be
        // empty.
        if (equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed().toLower();
        if (key.isEmpty() || section->contains(key))
            continue;
        QString value = StripIniQuotes(line.mid(equals + 1).trimmed());
        // The cut comes after quote stripping, so the limit applies to the stored value.
        if (value.size() > kMaxText)
            value.truncate(kMaxText);
        section->insert(key, value);
    }
}

bool CIniReader::HasSection(const QString& section) const { return m_sections.contains(section.toLower()); }

QString CIniReader::GetString(const QString& section, const QString& key, const QString& def) const
{
    const auto s = m_sections.constFind(section.toLower());
    if (s == m_sections.cend())
        return def;
    const auto v = s->constFind(key.toLower());
    return v == s->cend() ? def : *v;
}

int CIniReader::GetInt(const QString& section, const QString& key, int def) const
{
    // Only a missing or empty value gives def. A value without leading digits gives 0: "x" or "-3"
    // gives 0, and "12ab" gives 12. The result stops at 2147483647 as soon as it would pass that
    // value.
    const QString text = GetString(section, key);
    if (text.isEmpty())
        return def;
    qint64 value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            break;
        value = value * 10 + (c.unicode() - u'0');
        if (value > 0x7FFFFFFF)
            return 0x7FFFFFFF;
    }
    return int(value);
}

QStringList CIniReader::GetNumbered(const QString& section, const QString& prefix) const
{
    QStringList values;
    // Keys are the prefix plus a two-digit number, 01 to 99. Reading stops at the first missing or
    // empty value, so the list holds at most 99 values.
    for (int n = 1; n <= 99; ++n) {
        const QString value = GetString(section, prefix + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')));
        if (value.isEmpty())
            break;
        values.append(value);
    }
    return values;
}
