#pragma once

// How the Editor saves something modified (a page, the manifest, a style
// sheet): one value for the whole program, kept in the profile as
// "Settings"/"SaveOption".

#include <cstdint>

enum SaveOption : int32_t
{
    SaveOptionNever = 0,           // save without asking
    SaveOptionEnquire = 1,         // ask Yes / No / Cancel
    SaveOptionDoNotEnquire = 2,    // save without asking
    SaveOptionBackupUnchanged = 3, // keep the unchanged file in the backup archive, then save
};

// 1 until the application reads the profile.
int32_t GetSaveOption();
// Values outside 0-3 are taken as 1.
void SetSaveOption(int32_t option);
