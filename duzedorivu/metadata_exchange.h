#pragma once

// The metadata of a tree entry (a question, a group or the database root)
// shown as rows of a property grid. Each row's id names one part of the
// node's "metadata" element; the row's changed flag tells the direction, as
// every property exchange does.

#include "framework/xml/xml_dom.h"

#include <cstdint>

class CDatabaseQA;
class CGridProperty;

// The row ids of the metadata items.
namespace MetadataId {
inline constexpr uint32_t Author = 100;   // text of the child "author"
inline constexpr uint32_t Comment = 101;  // text of the child "comment"
inline constexpr uint32_t System = 102;   // attribute "system"
inline constexpr uint32_t Category = 103; // attribute "category"
inline constexpr uint32_t Type = 104;     // attribute "type"
inline constexpr uint32_t Severity = 105; // attribute "severity", the data of a list row's option
inline constexpr uint32_t Toolset = 106;  // attribute "toolset"
} // namespace MetadataId

// A changed row is stored into the node's "metadata" (made and appended
// when missing; the database then counts as modified); any other row is
// filled from it, and stays as it is when the node has no "metadata". Rows
// of other ids, and a severity row that is no list, are left alone.
void ExchangeMetadata(CDatabaseQA& database, CGridProperty* property, const XmlNode& node);
