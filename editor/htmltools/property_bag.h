#pragma once

// A bag of named values through which a control saves and loads its
// persisted properties. The names are kept in the order written; a second
// write of a name adds another entry, and reads find the first.

#include "controls/propgrid/prop_variant.h"
#include "platform/winapi/hresult.h"

#include <QList>
#include <QString>

#include <functional>

namespace PropertyBagResult {
inline constexpr HRESULT Ok = 0;
inline constexpr HRESULT Fail = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT Pointer = static_cast<HRESULT>(0x80004003u);
inline constexpr HRESULT InvalidArg = static_cast<HRESULT>(0x80070057u);
} // namespace PropertyBagResult

class CPropertyBag
{
public:
    struct Item
    {
        QString name;
        CPropVariant value;
    };
    // Told of a value that could not be given as asked: the name and the
    // failure code of the conversion.
    using ErrorLog = std::function<void(const QString& name, HRESULT code)>;

    // The value of the first item of the name (compared exactly). Without a
    // type in *value the value is copied, else converted to that type.
    // Pointer without a name or value, InvalidArg for an unknown name, Fail
    // (the log told) when the conversion fails.
    HRESULT Read(const QString* name, CPropVariant* value, const ErrorLog& log = {}) const;
    // Appends the name with a copy of the value. A value that cannot be
    // shown as text is not stored, and that is no failure.
    HRESULT Write(const QString* name, const CPropVariant* value);

    const QList<Item>& Items() const { return m_items; }
    // A new value for the item at the index (its name stays); false for an
    // index outside the bag.
    bool SetItemValue(qsizetype index, const CPropVariant& value);
    void Clear() { m_items.clear(); }

private:
    QList<Item> m_items;
};
