#pragma once

#include "platform/storage/cfb_node.h"
#include "platform/storage/storage_error.h"

namespace cfb {

// What lenient reading lets pass and strict reading refuses (used on our own output).
enum class Strictness { Lenient, Strict };

struct ReadResult
{
    StorageError error;
    int version = 3;
    std::shared_ptr<Node> root;
};

// Reads and checks header, DIFAT, FAT, mini FAT and the whole directory of the
// source, following every chain once. Faults in what everything depends on
// fail; faults local to one element mark it damaged. Stream content stays in
// the source and is read when asked.
ReadResult readCompoundFile(const std::shared_ptr<Source>& source, Strictness strictness);

} // namespace cfb
