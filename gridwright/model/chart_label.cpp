#include "gridwright/model/chart_label.h"

#include "platform/archive/archive.h"

CLabel::CLabel()
{
    WinApi::setFaceName(m_font, u"Arial");
    m_font.lfHeight = -10;
    m_font.lfWeight = 400;
    m_font.lfOutPrecision = 3;
    m_font.lfClipPrecision = 2;
    m_font.lfQuality = 2;
    m_font.lfPitchAndFamily = 34;
}

void CLabel::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteInt32(m_bFill);
        ar.WriteDWord(m_background);
        ar.WriteDWord(m_textColor);
        ar.WriteString(m_strText);
        ar.WriteDouble(m_dRelX);
        ar.WriteDouble(m_dRelY);
        ar.WriteRect(m_rect);
        ar.WriteLogFont(m_font);
        return;
    }
    m_bFill = ar.ReadInt32();
    m_background = ar.ReadDWord();
    m_textColor = ar.ReadDWord();
    m_strText = ar.ReadString();
    m_dRelX = ar.ReadDouble();
    m_dRelY = ar.ReadDouble();
    m_rect = ar.ReadRect();
    m_font = ar.ReadLogFont();
}
