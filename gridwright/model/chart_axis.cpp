#include "gridwright/model/chart_axis.h"

#include "framework/core/display_metrics.h"
#include "platform/archive/archive.h"
#include "platform/winapi/crt_number.h"

#include <cmath>

using namespace Qt::StringLiterals;

CAxis::CAxis()
{
    m_nResX = CDisplayMetrics::Get().GetHorizontalDpi();
    m_nResY = CDisplayMetrics::Get().GetVerticalDpi();
    WinApi::setFaceName(m_font, u"Arial");
    m_font.lfHeight = -8;
    m_font.lfCharSet = 1;
    m_font.lfOutPrecision = 4;
    m_font.lfClipPrecision = 2;
}

double CAxis::FactorForDivision(double division)
{
    if (!std::isfinite(division) || division <= 0)
        return 1;
    const long long e = static_cast<long long>(std::floor(std::log10(division)));
    const long long e3 = e / 3 * 3; // truncation toward zero
    return std::pow(10.0, double(e3));
}

bool CAxis::IsValidFactor(double factor)
{
    if (!std::isfinite(factor) || factor <= 0)
        return false;
    const long long e = std::llround(std::log10(factor));
    if (e % 3 != 0)
        return false;
    const double exact = std::pow(10.0, double(e));
    return std::fabs(factor - exact) <= exact * 1e-9;
}

// A factor read from a file divides every tick label and names the unit: one
// that is not 10 to a multiple of 3 is taken again from its division.
void CAxis::repairFactors()
{
    if (!IsValidFactor(m_dFactor))
        m_dFactor = FactorForDivision(m_dDiv);
    if (!IsValidFactor(m_dSavedFactor))
        m_dSavedFactor = FactorForDivision(m_dSavedDiv);
}

void CAxis::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteInt32(kVersion);
        ar.WriteInt32(m_bLogActive);
        for (double v : {m_dTransMin, m_dTransMax, m_dScale, m_dMin, m_dMax, m_dDiv, m_dFactor, m_dSavedMin,
                         m_dSavedMax, m_dSavedDiv, m_dSavedFactor})
            ar.WriteDouble(v);
        for (int32_t v : {m_bVisible, m_nMinorTicks, m_nTickLength, m_nNameId, m_nIndex, m_nFlags, m_nGridFlags})
            ar.WriteInt32(v);
        ar.WriteDWord(m_color);
        ar.WriteLogFont(m_font);
        ar.WriteString(m_strName);
        ar.WriteString(m_strTitle);
        return;
    }

    m_bDirty = 1;
    const int32_t version = ar.ReadInt32();
    if (version == 1 || version == 2) {
        readVersion1Or2(ar, version);
    } else {
        readRange(ar);
        m_bVisible = ar.ReadInt32();
        m_nMinorTicks = ar.ReadInt32();
        m_nTickLength = ar.ReadInt32();
        m_nNameId = ar.ReadInt32();
        m_nIndex = ar.ReadInt32();
        m_nFlags = ar.ReadInt32();
        m_nGridFlags = ar.ReadInt32();
        m_color = ar.ReadDWord();
        m_font = ar.ReadLogFont();
        m_strName = ar.ReadString();
        m_strTitle = ar.ReadString();
    }
    // Older records keep the font height in pixels at 96 per inch.
    if (version < kVersion)
        m_font.lfHeight = WinApi::mulDiv(m_font.lfHeight, 72, 96);
    repairFactors();
}

// The logarithmic flag and the eleven doubles that every version begins with.
void CAxis::readRange(CArchive& ar)
{
    m_bLogActive = ar.ReadInt32();
    m_dTransMin = ar.ReadDouble();
    m_dTransMax = ar.ReadDouble();
    m_dScale = ar.ReadDouble();
    m_dMin = ar.ReadDouble();
    m_dMax = ar.ReadDouble();
    m_dDiv = ar.ReadDouble();
    m_dFactor = ar.ReadDouble();
    m_dSavedMin = ar.ReadDouble();
    m_dSavedMax = ar.ReadDouble();
    m_dSavedDiv = ar.ReadDouble();
    m_dSavedFactor = ar.ReadDouble();
}

void CAxis::readVersion1Or2(CArchive& ar, int32_t version)
{
    readRange(ar);
    m_nNameId = ar.ReadInt32();
    m_nIndex = ar.ReadInt32();
    m_bVisible = ar.ReadInt32();
    m_nOrigin = ar.ReadInt32();
    ar.ReadInt32();
    ar.ReadInt32();
    ar.ReadInt32(); // the label band width of old layouts, now measured
    if (version == 1) {
        for (int i = 0; i < 4; ++i)
            ar.ReadInt32();
    }
    m_nDevStart = ar.ReadInt32();
    m_nDevEnd = ar.ReadInt32();
    m_nMinorTicks = ar.ReadInt32();
    m_nTickLength = ar.ReadInt32();
    m_nFlags = ar.ReadInt32();
    m_nGridFlags = ar.ReadInt32();
    m_color = ar.ReadDWord();
    m_font = ar.ReadLogFont();
    m_strTitle = version == 1 ? ar.ReadFixedAnsi(60) : ar.ReadString();
}
