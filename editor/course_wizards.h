#pragma once

// The project document's wizard commands: New (57600, 32503), edit a course
// (32504) and create a course (32505) run the new-course wizard; Import
// (32502) the course import wizard; Create Installation Package (30007) the
// package wizard.

#include "editor/wizards/wizard_flows.h"

class CTheDoc;

void RunNewCourseWizard(CTheDoc& doc, NewCourseFlow::Command command);
void RunImportWizard(CTheDoc& doc);
void RunPackageWizard(CTheDoc& doc);
