#pragma once

// The value of a property-grid row: a small tagged value that keeps the
// variant type codes, because a row's text form, its parsing and its
// "changed" test all depend on the exact type it holds.

#include <QString>

#include <cstdint>

using VARTYPE = uint16_t;

inline constexpr VARTYPE VT_EMPTY = 0;
inline constexpr VARTYPE VT_I2 = 2;
inline constexpr VARTYPE VT_I4 = 3;
inline constexpr VARTYPE VT_R4 = 4;
inline constexpr VARTYPE VT_R8 = 5;
inline constexpr VARTYPE VT_DATE = 7;
inline constexpr VARTYPE VT_BSTR = 8;
inline constexpr VARTYPE VT_BOOL = 11;
inline constexpr VARTYPE VT_I1 = 16;
inline constexpr VARTYPE VT_UI1 = 17;
inline constexpr VARTYPE VT_UI2 = 18;
inline constexpr VARTYPE VT_UI4 = 19;
inline constexpr VARTYPE VT_INT = 22;
inline constexpr VARTYPE VT_UINT = 23;

inline constexpr int16_t VARIANT_TRUE = -1;
inline constexpr int16_t VARIANT_FALSE = 0;

class CPropVariant
{
public:
    CPropVariant() = default;

    static CPropVariant I2(int16_t v);
    static CPropVariant I4(int32_t v);
    static CPropVariant Int(int32_t v);
    static CPropVariant UI1(uint8_t v);
    static CPropVariant UI2(uint16_t v);
    static CPropVariant UI4(uint32_t v);
    static CPropVariant UInt(uint32_t v);
    static CPropVariant R4(float v);
    static CPropVariant R8(double v);
    static CPropVariant Bool(bool v); // VARIANT_TRUE (-1) or VARIANT_FALSE
    static CPropVariant Date(double v);
    static CPropVariant Text(const QString& v);

    VARTYPE vt = VT_EMPTY;
    // The numeric fields overlap as in the system's variant: a 16-bit write
    // leaves the upper bytes of the 32-bit field as they were.
    union {
        int16_t iVal;
        int32_t lVal;
        uint8_t bVal;
        uint16_t uiVal;
        uint32_t ulVal;
        int16_t boolVal;
        float fltVal;
        double dblVal = 0;
    };
    QString bstrVal;

    bool IsEmpty() const { return vt == VT_EMPTY; }

    // Converts in place to the type, locale-free (texts read as the C locale
    // writes numbers; Booleans as "True"/"False" or a number). Returns false
    // and leaves the value untouched when the conversion is not possible or
    // the number does not fit.
    bool ChangeType(VARTYPE type);
    // As ChangeType, but throws CComException (type mismatch, or overflow)
    // like the system's conversion does.
    void ChangeTypeOrThrow(VARTYPE type);

    // The value as a double, for the numeric types (0 otherwise).
    double AsDouble() const;
};
