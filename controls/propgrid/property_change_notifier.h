#pragma once

// The owner of a property grid keeps the settings in its own variables and
// exchanges each row with the variable of the row's id. One call serves both
// directions: a row the person changed (changed flag set) is read into the
// variable, any other row is filled from it.

#include <QString>

#include <cstdint>

class CGridProperty;

class IPropertyChangeNotifier
{
public:
    virtual ~IPropertyChangeNotifier() = default;
    virtual void DoPropertyExchange(CGridProperty* property);
    virtual bool SaveProperty(CGridProperty* property);
    virtual void LoadProperty(CGridProperty*) {}
    // Nothing in the shared controls calls this; owners may.
    virtual void OnNotify() {}
};

// Each does nothing unless the row's id equals id. The Boolean and integer
// forms keep the row's value type (0 or 1 for a Boolean row).
void DDX_PropertyBool(CGridProperty* property, uint32_t id, bool& variable);
void DDX_PropertyInt(CGridProperty* property, uint32_t id, int32_t& variable);
// Requires a list row; any other row of that id throws std::invalid_argument.
void DDX_PropertyList(CGridProperty* property, uint32_t id, int32_t& variable);
// The text form is locale-free; a value that has no text form throws
// CComException.
void DDX_PropertyString(CGridProperty* property, uint32_t id, QString& variable);

// A check row standing for one bit of a flag set: nothing unless the row's
// id equals id. A row the person changed sets or clears the bit by its
// value; any other row is ticked when the bit is set.
void ExchangeFlagBit(CGridProperty* property, uint32_t id, uint32_t& flags, int bit);
// The check rows with ids first to first + 31 as the bits 0 to 31 of the
// flag set; first + 32 stands for bit 0 again. Rows outside that range are
// not touched.
void ExchangeFlagRange(CGridProperty* property, uint32_t first, uint32_t& flags);
