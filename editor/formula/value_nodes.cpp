/*
 * Keeps a Symbol face through format changes and appends three stored values to the node's
 * serialized form, after the base node's data.
 */
#include "editor/formula/value_nodes.h"

#include "platform/archive/archive.h"

void CValueNode::ApplyFormat(const CBinTreeFormat* format)
{
    // Read before the base call, which may replace the face.
    const bool symbol = GetFaceName().compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0;
    CNode::ApplyFormat(format);
    if (symbol)
        SetFaceName(QStringLiteral("Symbol"));
}

void CValueNode::SerializeNode(CArchive& ar, CBinTree& tree)
{
    CNode::SerializeNode(ar, tree);
    if (ar.IsStoring()) {
        ar.WriteDouble(m_storedValue);
        ar.WriteInt32(m_storedFirst);
        ar.WriteInt32(m_storedSecond);
        return;
    }
    m_storedValue = ar.ReadDouble();
    m_storedFirst = ar.ReadInt32();
    m_storedSecond = ar.ReadInt32();
}
