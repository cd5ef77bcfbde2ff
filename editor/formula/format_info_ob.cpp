/*
 * Writes or reads one style record field by field, and reading takes the fields in the same order
 * that writing stores them.
 */
#include "editor/formula/format_info_ob.h"

#include "platform/archive/archive.h"

void CFormatInfoOb::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteString(m_face);
        ar.WriteDWord(m_color);
        ar.WriteInt32(m_bold);
        ar.WriteInt32(m_italic);
        ar.WriteByte(m_charSet);
        return;
    }
    m_face = ar.ReadString();
    m_color = ar.ReadDWord();
    m_bold = ar.ReadInt32();
    m_italic = ar.ReadInt32();
    m_charSet = ar.ReadByte();
}
