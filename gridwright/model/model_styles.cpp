#include "gridwright/model/model_styles.h"

#include "platform/archive/archive.h"

CBarStyle::CBarStyle()
{
    m_fill = {2, 0x0000FF, 5};
}

void CBarStyle::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteInt32(m_nMode);
        ar.WriteDouble(m_dWidth);
        ar.WriteLogPen(m_frame);
        ar.WriteLogBrush(m_fill);
        ar.WriteDWord(m_background);
        return;
    }
    m_nMode = ar.ReadInt32();
    m_dWidth = ar.ReadDouble();
    m_frame = ar.ReadLogPen();
    m_fill = ar.ReadLogBrush();
    m_background = ar.ReadDWord();
}

CAreaStyle::CAreaStyle()
{
    m_fill = {2, 0xFFFFFF, 5};
}

void CAreaStyle::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteInt32(m_nReserved);
        ar.WriteLogPen(m_frame);
        ar.WriteLogBrush(m_fill);
        ar.WriteDWord(m_background);
        return;
    }
    m_nReserved = ar.ReadInt32();
    m_frame = ar.ReadLogPen();
    m_fill = ar.ReadLogBrush();
    m_background = ar.ReadDWord();
}

CMarkerStyle::CMarkerStyle()
{
    m_font.lfHeight = -14;
    m_font.lfCharSet = 2;
    m_font.lfOutPrecision = 4;
    m_font.lfClipPrecision = 2;
    WinApi::setFaceName(m_font, u"Wingdings");
}

void CMarkerStyle::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteDWord(m_cellBackground);
        ar.WriteInt32(m_bCharacter);
        ar.WriteLogPen(m_pen);
        ar.WriteInt32(m_nShape);
        ar.WriteInt32(m_nHalfHeight);
        ar.WriteInt32(m_nHalfWidth);
        ar.WriteByte(m_cChar);
        ar.WriteDWord(m_charColor);
        ar.WriteInt32(m_nVAlign);
        ar.WriteLogFont(m_font);
        return;
    }
    m_cellBackground = ar.ReadDWord();
    m_bCharacter = ar.ReadInt32();
    m_pen = ar.ReadLogPen();
    m_nShape = ar.ReadInt32();
    m_nHalfHeight = ar.ReadInt32();
    m_nHalfWidth = ar.ReadInt32();
    m_cChar = ar.ReadByte();
    m_charColor = ar.ReadDWord();
    m_nVAlign = ar.ReadInt32();
    m_font = ar.ReadLogFont();
}
