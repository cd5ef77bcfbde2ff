#pragma once

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class CArchive;

// What an archive writes before the first object of a class: the class name
// (ASCII) and its schema number.
struct ArchiveClass
{
    const char* name = nullptr;
    uint16_t schema = 0;
};

// Base of every object that an archive writes and reads by class name.
// A serialisable class returns its ArchiveClass, reads and writes its fields
// in Serialize (the archive tells which), and is registered by that name in
// an ArchiveClassRegistry so that loading can make it.
class CObject
{
public:
    virtual ~CObject();

    // {nullptr, 0} for a class that is not written to archives.
    virtual ArchiveClass GetArchiveClass() const;
    virtual void Serialize(CArchive& ar);
};

// Makes objects by the class name read from an archive.
class ArchiveClassRegistry
{
public:
    using Factory = std::function<std::unique_ptr<CObject>()>;
    // Whether the class reads objects stored with this schema; empty accepts any.
    using SchemaCheck = std::function<bool(uint16_t schema)>;

    struct Entry
    {
        QByteArray name;
        Factory create;
        SchemaCheck acceptsSchema;
    };

    ArchiveClassRegistry();
    ~ArchiveClassRegistry();
    ArchiveClassRegistry(const ArchiveClassRegistry&) = delete;
    ArchiveClassRegistry& operator=(const ArchiveClassRegistry&) = delete;

    // Registers (or replaces) the class of that name; names compare exactly.
    void add(const QByteArray& name, Factory create, SchemaCheck acceptsSchema = {});
    // Registers T, default-constructible, under the name its GetArchiveClass gives.
    template <class T>
    void add(SchemaCheck acceptsSchema = {})
    {
        add(QByteArray(T().GetArchiveClass().name), [] { return std::make_unique<T>(); }, std::move(acceptsSchema));
    }

    std::optional<Entry> find(const QByteArray& name) const;

    // The process-wide registry that archives use unless told otherwise;
    // every program registers its serialisable classes here at start.
    static ArchiveClassRegistry& global();

private:
    struct Private;
    std::unique_ptr<Private> d;
};
