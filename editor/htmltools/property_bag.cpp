/*
 * Stores named values in a list in write order. Read searches from the front for the first exact
 * name match and converts a copy of the stored value to the caller's type.
 */
#include "editor/htmltools/property_bag.h"

#include "framework/core/com_exception.h"

HRESULT CPropertyBag::Read(const QString* name, CPropVariant* value, const ErrorLog& log) const
{
    if (!name || !value)
        return PropertyBagResult::Pointer;
    for (const Item& item : m_items) {
        if (item.name != *name)
            continue;
        if (value->vt == VT_EMPTY) {
            *value = item.value;
            return PropertyBagResult::Ok;
        }
        // The conversion works on a copy, so on failure both the stored item and *value stay
        // unchanged.
        CPropVariant converted = item.value;
        try {
            converted.ChangeTypeOrThrow(value->vt);
        } catch (const CComException& error) {
            if (log)
                log(*name, error.m_hr);
            return PropertyBagResult::Fail;
        }
        *value = converted;
        return PropertyBagResult::Ok;
    }
    return PropertyBagResult::InvalidArg;
}

HRESULT CPropertyBag::Write(const QString* name, const CPropVariant* value)
{
    if (!name || !value)
        return PropertyBagResult::Pointer;
    // Only the text conversion of a copy is tried; the original value, not its text form, is what
    // gets stored.
    CPropVariant text = *value;
    if (!text.ChangeType(VT_BSTR))
        return PropertyBagResult::Ok;
    m_items.append({*name, *value});
    return PropertyBagResult::Ok;
}

bool CPropertyBag::SetItemValue(qsizetype index, const CPropVariant& value)
{
    if (index < 0 || index >= m_items.size())
        return false;
    m_items[index].value = value;
    return true;
}
