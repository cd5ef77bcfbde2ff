#pragma once

#include "platform/winapi/hresult.h"

#include <QString>

#include <cstdint>
#include <exception>

// The status codes of the document helpers: the system's common ones and
// those of the XML parser and queries.
namespace XmlHr {
using namespace WinApi::Hr;
// A node of one document offered to another, or a child where the tree
// cannot take it (a cycle, a second root, an attribute among children).
inline constexpr HRESULT HierarchyRequest = static_cast<HRESULT>(0x80004005u);
// The query has bad syntax or does not give nodes.
inline constexpr HRESULT BadQuery = static_cast<HRESULT>(0xC00CE001u);
// Parse failures carry this base with the parser's own error number added.
inline constexpr uint32_t ParseErrorBase = 0xC00CE000u;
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
