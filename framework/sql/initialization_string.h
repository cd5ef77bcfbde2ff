#pragma once

// The initialisation string of a data source, as stored in the configuration
// file: "Provider=...;Data Source=...;Initial Catalog=...;User ID=...;
// Password=...". Keys compare without regard to case; a value may be quoted
// with '"' or "'" (the quote doubled inside), otherwise it runs to the next
// ";" and is trimmed; "==" in a key stands for "="; of a key given twice the
// last value counts.

#include <QString>

#include <utility>
#include <vector>

class CInitializationString
{
public:
    CInitializationString() = default;
    static CInitializationString Parse(const QString& text);

    bool Has(const QString& key) const;
    // The value, or empty when the key is missing.
    QString Value(const QString& key) const;

    // The text with every password value replaced by "*****", for anything
    // that might reach a log or a message.
    static QString Masked(const QString& text);

    // Writes the pairs as "key=value;..." so that Parse gives them back: a
    // value holding ";", a quote or blanks at either end is put in '"' with
    // the quote doubled, "=" in a key becomes "==". Empty values are left out.
    static QString Build(const std::vector<std::pair<QString, QString>>& pairs);

    // The keys of the data source that the back ends understand.
    static QString ProviderKey() { return QStringLiteral("Provider"); }
    static QString DataSourceKey() { return QStringLiteral("Data Source"); }
    static QString InitialCatalogKey() { return QStringLiteral("Initial Catalog"); }
    static QString UserIdKey() { return QStringLiteral("User ID"); }
    static QString PasswordKey() { return QStringLiteral("Password"); }

private:
    struct Pair {
        QString key;        // as written (unescaped)
        QString value;
        qsizetype valueStart = 0;  // where the value (with its quotes) stands in the text
        qsizetype valueLength = 0;
    };
    static std::vector<Pair> split(const QString& text);

    std::vector<Pair> m_pairs;
};
