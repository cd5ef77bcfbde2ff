#pragma once

#include "platform/storage/cfb_node.h"
#include "platform/storage/storage_error.h"

#include <QStringList>

namespace cfb {

// Where a save put each stream, so that the model can read from the new file.
struct WrittenLayout
{
    struct Placement
    {
        Node* node;
        quint32 first; // first sector or mini sector; the run is contiguous
        quint32 count;
        bool mini;
    };
    quint32 sectorSize = 512;
    std::vector<Placement> streams;
    std::vector<quint32> miniStreamChain;
};

// Writes the whole tree as a new, compact file of the given version (3 or 4)
// into sink. Damaged elements are left out and named in *dropped (as paths
// "storage/element").
StorageError writeCompoundFile(const Node& root, int version, QIODevice& sink, WrittenLayout* layout, QStringList* dropped);

} // namespace cfb
