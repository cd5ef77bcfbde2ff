/*
 * Checks an enhanced metafile's header and then hands out its records one at a time, each as a
 * bounds-checked view into the held bytes. ReadHeader must succeed before Next gives anything, and
 * calling it again restarts the walk. The damaged and at-end flags stop every later Next call, so
 * a walk ends at the first bad record or right after the end-of-file record.
 */
#include "platform/emf/emf_reader.h"

#include <QtEndian>

namespace Emf {

EmfReader::EmfReader(QByteArray data) : m_data(std::move(data)) {}

bool EmfReader::ReadHeader()
{
    m_headerRead = false;
    m_position = 0;
    if (m_data.size() < qsizetype(kHeaderMinimumSize))
        return false;
    // This first view spans all the data, so its reads are checked against the data's size and not
    // yet against the header's own size field.
    const Record r{qFromLittleEndian<uint32_t>(m_data.constData()), 0, QByteArrayView(m_data)};
    const uint32_t size = r.u32(4);
    if (r.type != EMR_HEADER || size < kHeaderMinimumSize || size % 4 != 0 || size > uint64_t(m_data.size())
        || r.u32(40) != kSignature)
        return false;
    // Limiting the view to the header's stated size keeps the description reads that follow inside
    // the header record.
    const Record header{EMR_HEADER, 0, QByteArrayView(m_data).first(size)};
    m_header.bounds = header.rect(8);
    m_header.frame = header.rect(24);
    m_header.version = header.u32(44);
    m_header.bytes = header.u32(48);
    m_header.records = header.u32(52);
    m_header.handles = header.u16(56);
    m_header.device = {header.i32(72), header.i32(76)};
    m_header.millimetres = {header.i32(80), header.i32(84)};
    m_header.size = size;
    const uint64_t chars = header.u32(60), offset = header.u32(64);
    m_header.description.clear();
    // The check runs in 64 bits, so chars times 2 cannot wrap. For example, 5 characters at offset
    // 108 need bytes 108 to 117 inside the header.
    if (chars > 0 && header.fits(offset, chars * 2)) {
        QString text(qsizetype(chars), Qt::Uninitialized);
        for (uint64_t i = 0; i < chars; ++i)
            text[qsizetype(i)] = QChar(header.u16(qsizetype(offset + 2 * i)));
        // The stored count includes the terminating NUL, which is dropped here.
        while (text.endsWith(QChar(0)))
            text.chop(1);
        m_header.description = text;
    }
    // The walk starts right after the header record, whose size may exceed 88 when it holds a
    // description.
    m_position = size;
    m_headerRead = true;
    m_damaged = false;
    m_atEnd = false;
    return true;
}

bool EmfReader::Next(Record* record)
{
    if (!m_headerRead || m_damaged || m_atEnd)
        return false;
    const qsizetype left = m_data.size() - m_position;
    if (left < 8) {
        // The data ends without an end-of-file record.
        m_damaged = true;
        return false;
    }
    const char* at = m_data.constData() + m_position;
    const uint32_t type = qFromLittleEndian<uint32_t>(at);
    const uint32_t size = qFromLittleEndian<uint32_t>(at + 4);
    // Checking against the type's minimum size lets the decoders read fixed fields without their
    // own checks. The 64-bit comparison keeps a huge size from passing.
    if (size < 8 || size % 4 != 0 || uint64_t(size) > uint64_t(left) || size < MinimumRecordSize(type)) {
        m_damaged = true;
        return false;
    }
    *record = Record{type, uint32_t(m_position), QByteArrayView(at, size)};
    m_position += size;
    // The end-of-file record is still returned; only later calls return false.
    if (type == EMR_EOF)
        m_atEnd = true;
    return true;
}

} // namespace Emf
