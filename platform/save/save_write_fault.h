#pragma once

// A test seam of the save helper beside those of safe_save.h: a disk that
// fills up part-way through a save.

#include <QtGlobal>

namespace SafeSave::Testing {

// Writing the new content of a save fails with the errno once `limit` bytes
// of that save have been written; SafeSave::Testing::ClearFaults ends it.
void InjectWriteFault(int errorNumber, qint64 limit);

} // namespace SafeSave::Testing
