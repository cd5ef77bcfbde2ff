#pragma once

// Which questions of a pool the pool tree shows: five masks of 32 bits, one
// bit per value of a question's metadata "type", "category" and "system",
// per question type and per severity band. All bits set means no filter.

#include "framework/xml/xml_dom.h"

#include <cstdint>

class CArchive;

// The band of a severity percentage: the first of the limits 0, 5, 20, 50,
// 80, 95, 100 that is not below it (0 to 6), 7 above 100.
int SeverityBand(uint32_t severity);
// The severity picture of an exam row: the band, but 0 above 100.
int SeverityImage(uint32_t severity);

class CExamFilter
{
public:
    static constexpr uint32_t kAll = 0xFFFFFFFFu;

    uint32_t metadataType = kAll;
    uint32_t category = kAll;
    uint32_t system = kAll;
    uint32_t questionType = kAll;
    uint32_t severityBand = kAll;

    void Reset() { *this = CExamFilter(); }
    bool IsEmpty() const;

    // Whether the pool tree leaves the "item" element out. A question (a
    // non-zero "type") is left out when any of its values has its bit clear
    // (values of 32 and more select bit value mod 32; missing metadata counts
    // as 0). A group is left out when every item in it is, so also when it
    // has none.
    bool IsFilteredOut(const XmlNode& element) const;

    // The project file's filter section: version 1, then the five masks in
    // the order above. Loading changes nothing when the archive fails.
    void Serialize(CArchive& ar);

    bool operator==(const CExamFilter&) const = default;
};
