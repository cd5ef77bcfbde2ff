/*
 * Decides which pool questions pass the filter masks and stores the masks in the project archive.
 * IsFilteredOut reads a question's type and the values of its metadata child, mapping each value
 * to a bit of its mask; severity is first reduced to a band. Groups recurse into their items.
 */
#include "quizmint/core/exam_filter.h"

#include "framework/xml/xml_helpers.h"
#include "platform/archive/archive.h"

namespace {

bool hasBit(uint32_t mask, uint32_t value)
{
    // Only the low five bits of the value choose the bit: value 33 tests bit 1.
    return (mask >> (value % 32)) & 1u;
}

} // namespace

int SeverityBand(uint32_t severity)
{
    // Severity 30 is above 0, 5 and 20 but not above 50, so its band is 3; severity 0 gives band
    // 0.
    static constexpr uint32_t kLimits[] = {0, 5, 20, 50, 80, 95, 100};
    for (int i = 0; i < 7; ++i) {
        if (kLimits[i] >= severity)
            return i;
    }
    return 7;
}

int SeverityImage(uint32_t severity)
{
    const int band = SeverityBand(severity);
    // Band 7 has no picture of its own and falls back to picture 0.
    return band == 7 ? 0 : band;
}

bool CExamFilter::IsEmpty() const
{
    return *this == CExamFilter();
}

bool CExamFilter::IsFilteredOut(const XmlNode& element) const
{
    const uint32_t type = XmlGetAttributeUInt(element, QStringLiteral("type"), 0);
    if (type == 0) {
        // A group passes as soon as one of its "item" children passes; other child nodes are
        // skipped.
        for (XmlNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
            if (child.isElement() && child.nodeName() == QLatin1String("item") && !IsFilteredOut(child))
                return false;
        }
        return true;
    }
    const XmlNode metadata = XmlSelectSingleNode(element, QStringLiteral("metadata"));
    const auto value = [&](const char* name) {
        return XmlGetAttributeUInt(metadata, QString::fromLatin1(name), 0);
    };
    // Question types are counted from 1, so type 1 tests bit 0 of questionType.
    return !(hasBit(metadataType, value("type")) && hasBit(category, value("category"))
             && hasBit(system, value("system")) && hasBit(questionType, type - 1)
             && hasBit(severityBand, uint32_t(SeverityBand(value("severity")))));
}

void CExamFilter::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteDWord(1);
        for (uint32_t mask : {metadataType, category, system, questionType, severityBand})
            ar.WriteDWord(mask);
        return;
    }
    ar.ReadDWord(); // the version changes nothing
    // Reading into a fresh filter and assigning only after all five masks arrive keeps a half-read
    // filter from ever becoming current.
    CExamFilter read;
    for (uint32_t* mask : {&read.metadataType, &read.category, &read.system, &read.questionType, &read.severityBand})
        *mask = ar.ReadDWord();
    *this = read;
}
