#pragma once

#include <QString>

#include <cstdint>
#include <exception>

// A 32-bit status code of the document helpers: negative means failure,
// 0 success, a positive value a success that returned nothing.
using HRESULT = int32_t;

namespace XmlHr {
inline constexpr HRESULT Ok = 0;
inline constexpr HRESULT False = 1;
inline constexpr HRESULT Fail = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT InvalidArg = static_cast<HRESULT>(0x80070057u);
inline constexpr HRESULT Pointer = static_cast<HRESULT>(0x80004003u);
inline constexpr HRESULT AccessDenied = static_cast<HRESULT>(0x80070005u);
inline constexpr HRESULT FileNotFound = static_cast<HRESULT>(0x80070002u);
inline constexpr HRESULT PathNotFound = static_cast<HRESULT>(0x80070003u);
inline constexpr HRESULT WriteFault = static_cast<HRESULT>(0x8007001Du);
// A node of one document offered to another, or a child where the tree
// cannot take it (a cycle, a second root, an attribute among children).
inline constexpr HRESULT HierarchyRequest = static_cast<HRESULT>(0x80004005u);
// The query has bad syntax or does not give nodes.
inline constexpr HRESULT BadQuery = static_cast<HRESULT>(0xC00CE001u);
// Parse failures carry this base with the parser's own error number added.
inline constexpr uint32_t ParseErrorBase = 0xC00CE000u;

constexpr bool Failed(HRESULT hr) { return hr < 0; }
} // namespace XmlHr

// The result of the most recent document call that keeps its result
// (process-wide, meaningful only directly after that call; starts at 0).
extern HRESULT g_hrLastXmlResult;

// Thrown by the document helpers when a call fails; carries the failure code.
// It has no message text of its own.
class CComException : public std::exception
{
public:
    explicit CComException(HRESULT hr) : m_hr(hr) {}
    HRESULT m_hr;
    // It has no text of its own: an empty message and false, so a report of
    // it falls back to the framework's generic failure text.
    bool GetErrorMessage(QString& message) const
    {
        message.clear();
        return false;
    }
    const char* what() const noexcept override { return ""; }
};

[[noreturn]] void ThrowComException(HRESULT hr);

// Stores the result in g_hrLastXmlResult and throws when it is a failure.
void CheckXmlResult(HRESULT hr);
