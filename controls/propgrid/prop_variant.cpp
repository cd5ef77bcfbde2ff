/*
 * Converts property values between variant types without using a locale. Convert picks a route
 * from the source and target types. Texts are parsed by ReadNumber, and most non-text targets are
 * built by FromNumber, which range-checks and rounds. ChangeType and ChangeTypeOrThrow convert
 * into a temporary, so the value changes only on success. The factories clear the whole numeric
 * union before writing the one field their type uses, and AsDouble reads back the field the type
 * tag names.
 */
#include "controls/propgrid/prop_variant.h"

#include "framework/core/com_exception.h"

#include <cmath>
#include <limits>

namespace {

// True for the types AsDouble reads from an integer field; VT_BOOL and VT_I1 count too, so both
// take the integer paths in Convert.
bool IsInteger(VARTYPE vt)
{
    switch (vt) {
    case VT_I2: case VT_I4: case VT_INT: case VT_UI1: case VT_UI2: case VT_UI4: case VT_UINT: case VT_BOOL: case VT_I1:
        return true;
    default:
        return false;
    }
}

// Returned when a number does not fit the target type; ChangeTypeOrThrow passes it on to
// ThrowComException.
constexpr HRESULT kOverflow = static_cast<HRESULT>(0x8002000Au);

// A number read from a text in the C locale: the whole text, blanks around it
// allowed; false when it is not a number.
bool ReadNumber(const QString& text, double& value)
{
    // Blanks around the number are trimmed, so " 12 " reads as 12; a text of only blanks is not a
    // number.
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    bool ok = false;
    value = trimmed.toDouble(&ok);
    // The isfinite test rejects texts such as "inf" or "nan", so no infinite value reaches
    // FromNumber.
    return ok && std::isfinite(value);
}

// Range checks use the unrounded value with half-unit margins: for VT_UI1, -0.5 passes and rounds
// to 0, while 256 fails with kOverflow. In the default rounding mode nearbyint sends 2.5 to 2 and
// 3.5 to 4.
HRESULT FromNumber(double v, VARTYPE type, CPropVariant& out)
{
    auto fits = [&](double lo, double hi) { return v >= lo && v <= hi; };
    // Integer targets round half to even, as the system's conversion does.
    const double r = std::nearbyint(v);
    // Reset first, so a failed conversion leaves out empty.
    out = CPropVariant();
    switch (type) {
    case VT_I2: if (!fits(-32768.5, 32767.5)) return kOverflow; out = CPropVariant::I2(int16_t(r)); return 0;
    case VT_I4: if (!fits(-2147483648.5, 2147483647.5)) return kOverflow; out = CPropVariant::I4(int32_t(r)); return 0;
    case VT_INT: if (!fits(-2147483648.5, 2147483647.5)) return kOverflow; out = CPropVariant::Int(int32_t(r)); return 0;
    case VT_UI1: if (!fits(-0.5, 255.5)) return kOverflow; out = CPropVariant::UI1(uint8_t(r)); return 0;
    case VT_UI2: if (!fits(-0.5, 65535.5)) return kOverflow; out = CPropVariant::UI2(uint16_t(r)); return 0;
    case VT_UI4: if (!fits(-0.5, 4294967295.5)) return kOverflow; out = CPropVariant::UI4(uint32_t(r)); return 0;
    case VT_UINT: if (!fits(-0.5, 4294967295.5)) return kOverflow; out = CPropVariant::UInt(uint32_t(r)); return 0;
    case VT_R4:
        // Checked before narrowing, so a double beyond float range such as 1e39 is reported as
        // overflow instead of being stored.
        if (std::fabs(v) > std::numeric_limits<float>::max()) return kOverflow;
        out = CPropVariant::R4(float(v)); return 0;
    case VT_R8: out = CPropVariant::R8(v); return 0;
    case VT_DATE: out = CPropVariant::Date(v); return 0;
    // Any nonzero number is true, so 0.25 gives true.
    case VT_BOOL: out = CPropVariant::Bool(v != 0); return 0;
    // Other targets, VT_I1 among them, are a type mismatch.
    default: return WinApi::Hr::TypeMismatch;
    }
}

// Tries the routes in this order: same type copies, a text target formats, a text source parses,
// an empty source counts as 0, and a numeric source goes through FromNumber. Anything else is a
// type mismatch.
HRESULT Convert(const CPropVariant& in, VARTYPE type, CPropVariant& out)
{
    if (in.vt == type) {
        out = in;
        return 0;
    }
    if (type == VT_BSTR) {
        switch (in.vt) {
        case VT_EMPTY: out = CPropVariant::Text(QString()); return 0;
        case VT_BOOL: out = CPropVariant::Text(in.boolVal ? QStringLiteral("True") : QStringLiteral("False")); return 0;
        // The 'g' format with 7 digits for floats and 15 for doubles turns 0.1f into "0.1" instead
        // of a longer expansion.
        case VT_R4: out = CPropVariant::Text(QString::number(double(in.fltVal), 'g', 7)); return 0;
        case VT_R8: case VT_DATE: out = CPropVariant::Text(QString::number(in.dblVal, 'g', 15)); return 0;
        // Unsigned values are printed through uint64_t, so 4294967295 stays positive.
        case VT_UI1: case VT_UI2: case VT_UI4: case VT_UINT:
            out = CPropVariant::Text(QString::number(uint64_t(in.AsDouble()))); return 0;
        default:
            // Only signed integers reach this point (VT_BOOL was handled above), and they are
            // printed through int64_t.
            if (IsInteger(in.vt)) {
                out = CPropVariant::Text(QString::number(int64_t(in.AsDouble())));
                return 0;
            }
            return WinApi::Hr::TypeMismatch;
        }
    }
    if (in.vt == VT_BSTR) {
        // Only a Boolean target accepts the words, in any case. Every other text falls through to
        // number parsing, so "1" gives true and "yes" is a mismatch.
        if (type == VT_BOOL) {
            const QString t = in.bstrVal.trimmed();
            if (t.compare(u"true", Qt::CaseInsensitive) == 0) { out = CPropVariant::Bool(true); return 0; }
            if (t.compare(u"false", Qt::CaseInsensitive) == 0) { out = CPropVariant::Bool(false); return 0; }
        }
        double v = 0;
        if (!ReadNumber(in.bstrVal, v))
            return WinApi::Hr::TypeMismatch;
        return FromNumber(v, type, out);
    }
    if (in.vt == VT_EMPTY)
        return FromNumber(0, type, out);
    // A Boolean source goes through AsDouble, which reads VARIANT_TRUE as -1, so true converted to
    // VT_I4 gives -1.
    if (IsInteger(in.vt) || in.vt == VT_R4 || in.vt == VT_R8 || in.vt == VT_DATE)
        return FromNumber(in.AsDouble(), type, out);
    return WinApi::Hr::TypeMismatch;
}

} // namespace

// Clearing dblVal zeroes all eight bytes of the union before the narrower field is written, so a
// 16-bit value read through lVal has zero upper bytes.
#define TESSALY_FACTORY(Name, Type, Field, Vt) \
    CPropVariant CPropVariant::Name(Type v) { CPropVariant r; r.vt = Vt; r.dblVal = 0; r.Field = v; return r; }
TESSALY_FACTORY(I2, int16_t, iVal, VT_I2)
TESSALY_FACTORY(I4, int32_t, lVal, VT_I4)
TESSALY_FACTORY(Int, int32_t, lVal, VT_INT)
TESSALY_FACTORY(UI1, uint8_t, bVal, VT_UI1)
TESSALY_FACTORY(UI2, uint16_t, uiVal, VT_UI2)
TESSALY_FACTORY(UI4, uint32_t, ulVal, VT_UI4)
TESSALY_FACTORY(UInt, uint32_t, ulVal, VT_UINT)
TESSALY_FACTORY(R4, float, fltVal, VT_R4)
TESSALY_FACTORY(R8, double, dblVal, VT_R8)
TESSALY_FACTORY(Date, double, dblVal, VT_DATE)
#undef TESSALY_FACTORY

CPropVariant CPropVariant::Bool(bool v)
{
    CPropVariant r;
    r.vt = VT_BOOL;
    r.dblVal = 0;
    r.boolVal = v ? VARIANT_TRUE : VARIANT_FALSE;
    return r;
}

CPropVariant CPropVariant::Text(const QString& v)
{
    CPropVariant r;
    r.vt = VT_BSTR;
    r.bstrVal = v;
    return r;
}

// VT_BOOL reads iVal, which shares its bytes with boolVal, so true gives -1; text and empty values
// give 0.
double CPropVariant::AsDouble() const
{
    switch (vt) {
    case VT_I2: case VT_BOOL: return iVal;
    case VT_I4: case VT_INT: return lVal;
    case VT_UI1: return bVal;
    case VT_UI2: return uiVal;
    case VT_UI4: case VT_UINT: return ulVal;
    // The byte is reinterpreted as signed, so 255 gives -1.
    case VT_I1: return int8_t(bVal);
    case VT_R4: return fltVal;
    case VT_R8: case VT_DATE: return dblVal;
    default: return 0;
    }
}

// Converts into a separate value so that *this stays as it was when Convert fails.
bool CPropVariant::ChangeType(VARTYPE type)
{
    CPropVariant out;
    if (Convert(*this, type, out) != 0)
        return false;
    *this = out;
    return true;
}

void CPropVariant::ChangeTypeOrThrow(VARTYPE type)
{
    CPropVariant out;
    const HRESULT hr = Convert(*this, type, out);
    if (hr != 0)
        ThrowComException(hr);
    *this = out;
}
