#pragma once

// Walks an enhanced metafile held in memory: the header first, then one
// record after the other up to the end-of-file record. A record that cannot
// be a record (smaller than its type's fields, a size that is not a multiple
// of 4, or one reaching past the data) stops the walk and marks the
// metafile damaged; what came before it stays valid.

#include "platform/emf/emf_records.h"

#include <QByteArray>

namespace Emf {

class EmfReader
{
public:
    explicit EmfReader(QByteArray data);

    // Reads and checks the header record (type, signature, sizes). False,
    // and nothing to walk, when the data is no enhanced metafile.
    bool ReadHeader();
    const Header& GetHeader() const { return m_header; }

    // The next record after the header (the header itself is not given
    // again); the end-of-file record is given and ends the walk. False after
    // it, at the end of the data, or at a damaged record.
    bool Next(Record* record);
    // Whether the walk stopped at a damaged record, or the data ended
    // before the end-of-file record.
    bool IsDamaged() const { return m_damaged; }
    // Whether the end-of-file record was reached.
    bool AtEnd() const { return m_atEnd; }

private:
    QByteArray m_data;
    Header m_header;
    qsizetype m_position = 0;
    bool m_headerRead = false;
    bool m_damaged = false;
    bool m_atEnd = false;
};

} // namespace Emf
