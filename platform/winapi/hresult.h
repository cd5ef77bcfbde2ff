#pragma once

#include <cstdint>

// A 32-bit status code as the system's component calls return it: negative
// means failure, 0 success, a positive value a success that returned nothing.
using HRESULT = int32_t;

namespace WinApi::Hr {
inline constexpr HRESULT Ok = 0;
inline constexpr HRESULT False = 1;
inline constexpr HRESULT Fail = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT Unexpected = static_cast<HRESULT>(0x8000FFFFu);
inline constexpr HRESULT InvalidArg = static_cast<HRESULT>(0x80070057u);
inline constexpr HRESULT Pointer = static_cast<HRESULT>(0x80004003u);
inline constexpr HRESULT NoInterface = static_cast<HRESULT>(0x80004002u);
inline constexpr HRESULT NotImplemented = static_cast<HRESULT>(0x80004001u);
inline constexpr HRESULT AccessDenied = static_cast<HRESULT>(0x80070005u);
inline constexpr HRESULT FileNotFound = static_cast<HRESULT>(0x80070002u);
inline constexpr HRESULT PathNotFound = static_cast<HRESULT>(0x80070003u);
inline constexpr HRESULT WriteFault = static_cast<HRESULT>(0x8007001Du);
// A value of a type that cannot be converted as asked.
inline constexpr HRESULT TypeMismatch = static_cast<HRESULT>(0x80020005u);

constexpr bool Failed(HRESULT hr) { return hr < 0; }
} // namespace WinApi::Hr
