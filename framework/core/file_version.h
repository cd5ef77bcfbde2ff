#pragma once

// The version record of a suite executable: the texts a version resource
// gives (description, copyright, product name and version, ...) in the
// file's first listed language.
//
// The build places each program's record in its executable, in the ELF
// section ".tessaly_version" (tessaly_add_version_record). The record is a
// block of text: the marker line "TESSALY-VERSION-RECORD 1", then one line
// "<query path>=<value>" per value, for example
//   \VarFileInfo\Translation=040904b0
//   \StringFileInfo\040904b0\ProductVersion=1.0.0
// The translation value lists language and code page pairs as eight
// hexadecimal digits each, separated by blanks.

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

class CFileVersion
{
public:
    CFileVersion() = default;
    virtual ~CFileVersion() = default;

    // Loads the record of the executable; false (an earlier record stays
    // loaded) for a file without one, or with one that is cut or malformed.
    bool Open(const QString& path);
    // Loads a record block itself.
    bool OpenRecord(const QByteArray& record);

    // The value under "\StringFileInfo\<language><code page>\<name>" of the
    // first translation (four lower-case hexadecimal digits each); false
    // without a record, a translation or the value.
    bool QueryStringValue(const QString& name, QString& text) const;
    bool GetFileDescription(QString& text) const { return QueryStringValue(QStringLiteral("FileDescription"), text); }
    bool GetLegalCopyright(QString& text) const { return QueryStringValue(QStringLiteral("LegalCopyright"), text); }
    bool GetProductName(QString& text) const { return QueryStringValue(QStringLiteral("ProductName"), text); }
    bool GetProductVersion(QString& text) const { return QueryStringValue(QStringLiteral("ProductVersion"), text); }

    // The record block in an ELF file's section ".tessaly_version"; nothing
    // for a file that is no ELF file, has no such section or is cut short.
    static std::optional<QByteArray> ReadRecordSection(const QString& path);
    // Parses a record block into its values.
    static std::optional<QHash<QString, QString>> ParseRecord(const QByteArray& record);

private:
    std::optional<QHash<QString, QString>> m_values;
};
