#pragma once

#include "framework/core/com_exception.h"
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


// Stores the result in g_hrLastXmlResult and throws when it is a failure.
void CheckXmlResult(HRESULT hr);
