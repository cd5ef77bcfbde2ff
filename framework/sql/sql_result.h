#pragma once

// Result codes of the data-source calls: negative is a failure, 0 success, a
// positive value a success that returned nothing. The failures keep the
// numbers the suite's data sources have always used, so that a message
// shows the same code as before.

#include "platform/winapi/hresult.h"

#include <QString>

namespace SqlHr {
inline constexpr HRESULT Ok = WinApi::Hr::Ok;
inline constexpr HRESULT False = WinApi::Hr::False;
inline constexpr HRESULT Fail = WinApi::Hr::Fail;
// A call on a data source that is not open.
inline constexpr HRESULT InvalidArg = WinApi::Hr::InvalidArg;
// No driver serves the initialisation string's provider.
inline constexpr HRESULT ClassNotRegistered = static_cast<HRESULT>(0x80040154u);
// The statement could not be prepared or run.
inline constexpr HRESULT ErrorsInCommand = static_cast<HRESULT>(0x80040E14u);
// A row does not have the columns the reader binds.
inline constexpr HRESULT BadBindInfo = static_cast<HRESULT>(0x80040E08u);

using WinApi::Hr::Failed;
} // namespace SqlHr

// The text for a result code: a short description for the codes above, else
// "0x%08X" of the code.
QString SqlResultText(HRESULT hr);

// "0x" and the code in upper-case hexadecimal without leading zeros.
QString SqlResultHex(HRESULT hr);

// Returns the value when it is not a failure; throws it (as an HRESULT)
// otherwise. The back ends pass the results of their calls through it and
// catch the HRESULT at the end of each operation.
HRESULT ThrowOnFailure(HRESULT hr);
