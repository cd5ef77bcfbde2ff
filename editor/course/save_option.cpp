/*
 * Holds the one program-wide save option; setting it turns any value outside 0-3 into asking.
 */
#include "editor/course/save_option.h"

namespace {
int32_t g_saveOption = SaveOptionEnquire;
}

int32_t GetSaveOption()
{
    return g_saveOption;
}

void SetSaveOption(int32_t option)
{
    g_saveOption = option >= SaveOptionNever && option <= SaveOptionBackupUnchanged ? option : SaveOptionEnquire;
}
