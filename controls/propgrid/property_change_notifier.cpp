/*
 * Exchanges grid rows with an owner's variables. DoPropertyExchange picks the direction from the
 * row's changed flag. Each helper first matches the row's data id, then reads the row's value into
 * the variable or writes the variable into the row.
 */
#include "controls/propgrid/property_change_notifier.h"

#include "controls/propgrid/grid_property.h"
#include "controls/propgrid/grid_property_list.h"

#include <stdexcept>

void IPropertyChangeNotifier::DoPropertyExchange(CGridProperty* property)
{
    if (!property)
        return;
    if (property->IsChanged())
        SaveProperty(property);
    else
        LoadProperty(property);
}

// Marks the row changed. For a list row holding text that cannot be typed into, or that is
// disabled, it selects the option with that text; an unknown text leaves the selection alone. The
// owner's LoadProperty then runs, and this implementation returns false.
bool IPropertyChangeNotifier::SaveProperty(CGridProperty* property)
{
    property->SetChanged(true);
    // A list a person cannot type into holds one of its options: store the
    // option itself so its data and index stay consistent.
    auto* list = dynamic_cast<CGridPropertyList*>(property);
    if (list && property->GetValue().vt == VT_BSTR && (!property->AllowEdit() || !property->IsEnabled())) {
        const int index = list->FindOption(property->GetValue().bstrVal);
        if (index >= 0)
            list->SetCurSel(index);
    }
    LoadProperty(property);
    return false;
}

void DDX_PropertyBool(CGridProperty* property, uint32_t id, bool& variable)
{
    if (!property || property->GetData() != id)
        return;
    if (property->IsChanged()) {
        // Any nonzero boolVal reads as true.
        variable = property->GetValue().boolVal != 0;
        return;
    }
    CPropVariant v = property->GetValue();
    // Only boolVal is overwritten, so the row keeps its type.
    v.boolVal = variable ? 1 : 0;
    property->SetValue(v);
}

void DDX_PropertyInt(CGridProperty* property, uint32_t id, int32_t& variable)
{
    if (!property || property->GetData() != id)
        return;
    if (property->IsChanged()) {
        variable = property->GetValue().lVal;
        return;
    }
    CPropVariant v = property->GetValue();
    // A text or empty row is replaced by a VT_I4 value; any other row keeps its type and only lVal
    // is written.
    if (v.vt == VT_BSTR || v.vt == VT_EMPTY) {
        // A text row takes the number's text.
        property->SetValue(CPropVariant::I4(variable));
        return;
    }
    v.lVal = variable;
    property->SetValue(v);
}

void DDX_PropertyList(CGridProperty* property, uint32_t id, int32_t& variable)
{
    if (!property || property->GetData() != id)
        return;
    auto* list = dynamic_cast<CGridPropertyList*>(property);
    if (!list)
        throw std::invalid_argument("The property is not a list.");
    if (property->IsChanged())
        variable = list->GetCurSel();
    else
        list->SetCurSel(variable);
}

void DDX_PropertyString(CGridProperty* property, uint32_t id, QString& variable)
{
    if (!property || property->GetData() != id)
        return;
    if (property->IsChanged()) {
        CPropVariant v = property->GetValue();
        // Converted on a copy; a value with no text form throws here and the variable stays
        // unchanged.
        v.ChangeTypeOrThrow(VT_BSTR);
        variable = v.bstrVal;
        return;
    }
    property->SetValue(CPropVariant::Text(variable));
}

void ExchangeFlagBit(CGridProperty* property, uint32_t id, uint32_t& flags, int bit)
{
    if (!property || property->GetData() != id)
        return;
    // The modulo keeps the shift below 32, so bit 33 gives mask 2.
    const uint32_t mask = 1u << (uint32_t(bit) % 32);
    if (property->IsChanged()) {
        flags = property->GetValue().boolVal != 0 ? (flags | mask) : (flags & ~mask);
        return;
    }
    CPropVariant value = property->GetValue();
    value.boolVal = (flags & mask) ? 1 : 0;
    property->SetValue(value);
}

void ExchangeFlagRange(CGridProperty* property, uint32_t first, uint32_t& flags)
{
    if (!property)
        return;
    const uint32_t id = property->GetData();
    // id < first is tested first so the unsigned subtraction cannot wrap. With first 100, id 132
    // passes and maps to bit 0, while id 133 is skipped.
    if (id < first || id - first > 32)
        return;
    ExchangeFlagBit(property, id, flags, int((id - first) % 32));
}
