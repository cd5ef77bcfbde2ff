#pragma once

// A Windows Installer package opened read-only with libmsi. Queries take
// their values as bound parameters ("?" markers), never spliced into the
// query text.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace Msi {

class CMsiDatabase
{
public:
    CMsiDatabase();
    ~CMsiDatabase();
    CMsiDatabase(const CMsiDatabase&) = delete;
    CMsiDatabase& operator=(const CMsiDatabase&) = delete;

    // False when the file is missing or is not a package.
    bool Open(const QString& path);
    bool IsOpen() const;
    QString Path() const;

    bool HasTable(const QString& table) const;
    // The rows of a query, each field as text (an integer in decimal, a null
    // field empty); nothing when the query fails.
    std::optional<QList<QStringList>> Select(const QString& query, const QStringList& parameters = {}) const;
    // A value of the Property table; empty when missing.
    QString Property(const QString& name) const;
    // An embedded stream ("_Streams"), at most maxBytes long; nothing when
    // missing, unreadable or longer.
    std::optional<QByteArray> Stream(const QString& name, qint64 maxBytes) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace Msi
