/*
 * Writes or reads the Create HTML settings as one archive block, field by field in the same order
 * each way.
 */
#include "gridwright/model/html_settings.h"

#include "platform/archive/archive.h"

void CHtmlSettings::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteString(tableId);
        ar.WriteInt32(layout);
        ar.WriteInt32(width);
        ar.WriteInt32(height);
        ar.WriteInt32(tableWidth);
        ar.WriteByte(fixedSize ? 1 : 0);
        return;
    }
    // Fields are read into a copy and assigned only at the end, so a read that throws halfway
    // leaves these settings unchanged.
    CHtmlSettings read;
    read.tableId = ar.ReadString();
    read.layout = ar.ReadInt32();
    read.width = ar.ReadInt32();
    read.height = ar.ReadInt32();
    read.tableWidth = ar.ReadInt32();
    read.fixedSize = ar.ReadByte() != 0;
    *this = read;
}
