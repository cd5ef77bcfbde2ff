/*
 * Keeps a single process-wide record in a function-local static, which is built on first use, so a
 * registration made from another file's static initialiser finds it ready.
 */
#include "framework/app/version_record.h"

namespace {

std::optional<CVersionRecord>& programRecord()
{
    static std::optional<CVersionRecord> record;
    return record;
}

} // namespace

std::optional<CVersionRecord> CVersionRecord::Program()
{
    return programRecord();
}

bool CVersionRecord::RegisterProgram(const CVersionRecord& record)
{
    programRecord() = record;
    return true;
}

void CVersionRecord::ResetProgram()
{
    programRecord().reset();
}
