#pragma once

// Where the course wizards go: the pages each command adds, the order it
// starts with, and what Next of each branching page does to the sheet's page
// order. The pages call these after their data was taken, and the tests walk
// them without a sheet.

#include "controls/dialogs/wizard_page_order.h"

#include <cstdint>
#include <vector>

class CNewCourseRecord;

namespace NewCourseFlow {

// The three commands that run the new-course wizard.
enum class Command { New, EditCourse, CreateCourse };

struct Setup
{
    std::vector<int32_t> pages; // added to the sheet, in this order
    std::vector<int32_t> order; // the initial page order
    int32_t projectType = 0;
    bool copySource = false; // page 3524 picks the course to copy
};
Setup ForCommand(Command command);

// Next of the page, with the record holding the page's data: the page
// order changed as that page's rules say, and the id of the page to show
// (-1 when the order ends: the sheet closes).
int32_t Next(int32_t page, const CNewCourseRecord& record, CWizardPageOrder& order);

} // namespace NewCourseFlow

namespace DeployFlow {

enum PackageType : int32_t { SetupFile = 0, ArchiveFile = 1 };

std::vector<int32_t> Pages();
std::vector<int32_t> InitialOrder();
// Next of the page; the type chosen on the type page.
int32_t Next(int32_t page, int32_t packageType, CWizardPageOrder& order);

} // namespace DeployFlow
