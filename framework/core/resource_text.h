#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// The data of a resource, found through the current resource lookup (the
// language resource manager in a program).
class CResourceData
{
public:
    // False, without a message, when no module has the resource.
    bool Load(const QString& name, const QString& type);
    bool Load(const QString& name, uint16_t type);

    qsizetype GetSize() const { return m_data.size(); }
    const QByteArray& GetData() const { return m_data; }
    bool IsLoaded() const { return m_loaded; }

private:
    QByteArray m_data;
    bool m_loaded = false;
};

// A resource as text: UTF-16 (by the text test; a leading byte-order mark is
// skipped), UTF-8 with a byte-order mark, else the ANSI code page; up to the
// first NUL. Computed once; a resource that is not loaded gives the empty text.
class CResourceText : public CResourceData
{
public:
    QString GetText() const;

private:
    mutable QString m_text;
    mutable bool m_converted = false;
};
