#pragma once

// A package description read as the platform's private-profile functions
// read INI files: section and key names without regard to case, the first of
// two equal keys (and the first of two equal sections) wins, lines beginning
// with ";" are comments, blanks around names and values are trimmed and one
// pair of quotes around a value is stripped; texts are cut at 4095
// characters and numbers are their leading decimal digits.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

class CIniReader
{
public:
    static constexpr qsizetype kMaxText = 4095;

    CIniReader() = default;
    // Reads the file: UTF-16 with a byte-order mark, else the ANSI code page
    // (UTF-8 when its bytes are valid UTF-8). False when it cannot be read.
    bool Load(const QString& path);
    // Reads decoded text.
    void Parse(const QString& text);
    void Clear();

    bool HasSection(const QString& section) const;
    // The text, or def when the key is missing.
    QString GetString(const QString& section, const QString& key, const QString& def = {}) const;
    // The leading decimal digits; def when the key is missing or its value empty.
    int GetInt(const QString& section, const QString& key, int def = 0) const;
    // The values of the numbered keys prefix+"01", prefix+"02", ... up to the
    // first missing or empty one.
    QStringList GetNumbered(const QString& section, const QString& prefix = {}) const;

private:
    // Lower-case section -> lower-case key -> value.
    QHash<QString, QHash<QString, QString>> m_sections;
};
