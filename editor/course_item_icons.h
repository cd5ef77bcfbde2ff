#pragma once

// The page icons a course item may have, as the item dialogs offer them:
// entry i of the list is image ItemImageOfIconEntry(i) of the course tree's
// bitmap.

#include "editor/course/course_structure.h"

class CIconCombo;

// Fills the list (once) and selects the entry.
void FillItemIconCombo(CIconCombo& combo, int entry);
