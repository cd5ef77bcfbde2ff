#pragma once

// Connects the formula model to the program: its profile reads and writes
// the binary values of the application's profile, its messages are message
// boxes. Done once, at the Editor's start or before the formula dialog
// first runs; a profile set before (by a test) stays.

void InstallFormulaEditorServices();
