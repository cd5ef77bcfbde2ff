/*
 * Holds the page-order rules of the new-course and deploy wizards, which work on a
 * CWizardPageOrder alone and need no sheet. ForCommand gives each command the pages the sheet
 * adds, its starting order, its project type and its copy flag. Next runs as a page is left: it
 * may rewrite the order from the record or the package type, then returns the id to show. Every
 * path returns through advance, which asks the order for the page after the current one, or
 * through restartWith, which returns the first page of a new order.
 */
#include "editor/wizards/wizard_flows.h"

#include "editor/course/new_course_record.h"
#include "editor/wizards/wizard_ids.h"

namespace {

int32_t advance(CWizardPageOrder& order)
{
    // NextPageId fills this flag, but only the returned id is passed back to the caller.
    bool pressOk = false;
    return order.NextPageId(&pressOk);
}

// Locks the page being left, starts a new order and shows its first page,
// which then has no way back.
int32_t restartWith(CWizardPageOrder& order, std::initializer_list<int32_t> list)
{
    order.LockCurrentPage();
    order.SetPageOrder(list, true);
    // The first id is returned directly, not through advance, because the page to show opens the
    // new order rather than following the current page; the list must not be empty, and both
    // callers pass two or three ids.
    return *list.begin();
}

} // namespace

namespace NewCourseFlow {

Setup ForCommand(Command command)
{
    // Only CreateCourse sets copySource, so only that command's existing-course page picks a
    // course to copy.
    switch (command) {
    case Command::New:
        // All seven pages are added, but the order stops after the type page, because the type
        // page's Next always replaces the order through restartWith.
        return {{IDD_NEWCOURSE_WELCOME, IDD_NEWCOURSE_TYPE, IDD_NEWCOURSE_NEW, IDD_NEWCOURSE_REGISTER,
                 IDD_NEWCOURSE_EXISTING, IDD_NEWCOURSE_OPTIONS, IDD_NEWCOURSE_READY},
                {IDD_NEWCOURSE_WELCOME, IDD_NEWCOURSE_TYPE, -1},
                CNewCourseRecord::NewCourse,
                false};
    case Command::EditCourse:
        // The sheet holds only the three pages it shows, in the same order, starting on the
        // existing-course page.
        return {{IDD_NEWCOURSE_EXISTING, IDD_NEWCOURSE_OPTIONS, IDD_NEWCOURSE_READY},
                {IDD_NEWCOURSE_EXISTING, IDD_NEWCOURSE_OPTIONS, IDD_NEWCOURSE_READY},
                CNewCourseRecord::ExistingCourse,
                false};
    case Command::CreateCourse:
        // Register and existing are added but left out of the order until the new page's Next puts
        // them in for m_register or copy.
        return {{IDD_NEWCOURSE_NEW, IDD_NEWCOURSE_REGISTER, IDD_NEWCOURSE_READY, IDD_NEWCOURSE_EXISTING},
                {IDD_NEWCOURSE_NEW, IDD_NEWCOURSE_READY},
                CNewCourseRecord::NewCourse,
                true};
    }
    // This is reached only for a value outside the three enumerators; it gives no pages, project
    // type 0 and no copy.
    return {};
}

int32_t Next(int32_t page, const CNewCourseRecord& record, CWizardPageOrder& order)
{
    const bool copy = record.m_creationMode == CNewCourseRecord::CopyCourse;
    switch (page) {
    case IDD_NEWCOURSE_WELCOME:
        // Locking the welcome page means Back can never return to it.
        order.LockCurrentPage();
        return advance(order);
    case IDD_NEWCOURSE_TYPE:
        // For example, with NewCourse the type page is locked, the order becomes {NEW, READY}, and
        // NEW is returned.
        if (record.m_projectType == CNewCourseRecord::NewCourse)
            return restartWith(order, {IDD_NEWCOURSE_NEW, IDD_NEWCOURSE_READY});
        return restartWith(order, {IDD_NEWCOURSE_EXISTING, IDD_NEWCOURSE_OPTIONS, IDD_NEWCOURSE_READY});
    case IDD_NEWCOURSE_NEW:
        // Each of the four orders starts with NEW, so advance moves past the current page. With
        // register and copy both set, the order is NEW, EXISTING, REGISTER, READY, and EXISTING is
        // shown next, so the course to copy is picked before registration.
        if (record.m_register && copy)
            order.SetPageOrder({IDD_NEWCOURSE_NEW, IDD_NEWCOURSE_EXISTING, IDD_NEWCOURSE_REGISTER, IDD_NEWCOURSE_READY}, true);
        else if (record.m_register)
            order.SetPageOrder({IDD_NEWCOURSE_NEW, IDD_NEWCOURSE_REGISTER, IDD_NEWCOURSE_READY}, true);
        else if (copy)
            order.SetPageOrder({IDD_NEWCOURSE_NEW, IDD_NEWCOURSE_EXISTING, IDD_NEWCOURSE_READY}, true);
        else
            order.SetPageOrder({IDD_NEWCOURSE_NEW, IDD_NEWCOURSE_READY}, true);
        return advance(order);
    case IDD_NEWCOURSE_EXISTING:
        // Under CreateCourse the project type is NewCourse, so the copy page only advances along
        // the order the new page set.
        if (record.m_projectType == CNewCourseRecord::ExistingCourse) {
            order.LockCurrentPage();
            // When the project info is already loaded, OPTIONS is skipped and the next page is
            // READY.
            if (record.m_projectInfo.m_bLoaded)
                order.SetPageOrder({IDD_NEWCOURSE_EXISTING, IDD_NEWCOURSE_READY}, true);
            else
                order.SetPageOrder({IDD_NEWCOURSE_EXISTING, IDD_NEWCOURSE_OPTIONS, IDD_NEWCOURSE_READY}, true);
        }
        return advance(order);
    default:
        // Register, options and ready change nothing; they move along the order as it stands.
        return advance(order);
    }
}

} // namespace NewCourseFlow

namespace DeployFlow {

std::vector<int32_t> Pages()
{
    return {IDD_DEPLOY_WELCOME, IDD_DEPLOY_TYPE, IDD_DEPLOY_ZIP, IDD_DEPLOY_SETUP, IDD_DEPLOY_REGISTER, IDD_DEPLOY_READY};
}

std::vector<int32_t> InitialOrder()
{
    return {IDD_DEPLOY_WELCOME, IDD_DEPLOY_TYPE, IDD_DEPLOY_ZIP, IDD_DEPLOY_READY};
}

int32_t Next(int32_t page, int32_t packageType, CWizardPageOrder& order)
{
    // Only the type page branches. A setup file swaps ZIP for SETUP and REGISTER, and any other
    // value brings back the initial ZIP order, so switching back and forth rebuilds the order each
    // time.
    if (page == IDD_DEPLOY_TYPE) {
        if (packageType == SetupFile)
            order.SetPageOrder({IDD_DEPLOY_WELCOME, IDD_DEPLOY_TYPE, IDD_DEPLOY_SETUP, IDD_DEPLOY_REGISTER, IDD_DEPLOY_READY}, false);
        else
            order.SetPageOrder(InitialOrder(), false);
    }
    return advance(order);
}

} // namespace DeployFlow
