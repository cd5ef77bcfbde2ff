// ctest-label: wizards
// Where the wizards go: each command and each choice walked through the
// page orders, page by page, with the pages that show no Back button.
#include "editor/course/new_course_record.h"
#include "editor/wizards/wizard_flows.h"
#include "editor/wizards/wizard_ids.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One visited page and whether its Back button was enabled when the walk reached it.
struct Step
{
    int32_t page;
    bool back;
};

// Writes each page id, then * when Back is off, then a space, so expected strings end with a
// space, e.g. 3524* 3526 followed by a space.
std::string describe(const std::vector<Step>& steps)
{
    std::string out;
    for (const Step& s : steps)
        out += std::to_string(s.page) + (s.back ? "" : "*") + " ";
    return out;
}

// Walks from the order's first page, pressing Next until the page with
// Finish; "*" marks a page without Back.
std::vector<Step> walkNewCourse(NewCourseFlow::Command command, const CNewCourseRecord& record)
{
    const NewCourseFlow::Setup setup = NewCourseFlow::ForCommand(command);
    CWizardPageOrder order;
    // The walk starts at the order's first page; Next gets the record and the order, whose history
    // it extends as pages are entered.
    order.SetPageOrder(setup.order, true);
    std::vector<Step> steps;
    int32_t page = setup.order.front();
    // Twelve steps bound the walk, so a flow that never reaches Finish ends the test instead of
    // looping.
    for (int guard = 0; guard < 12; ++guard) {
        const uint32_t buttons = order.GetWizardButtons();
        steps.push_back({page, (buttons & PSWIZB_BACK) != 0});
        if (buttons & PSWIZB_FINISH)
            break;
        page = NewCourseFlow::Next(page, record, order);
        // A non-positive page means Next found no page; the failure shows the path walked so far.
        EXPECT_GT(page, 0) << describe(steps);
        if (page <= 0)
            break;
    }
    return steps;
}

} // namespace

struct NewCourseCase
{
    const char* name;
    NewCourseFlow::Command command;
    int32_t projectType;
    int32_t mode;
    bool reg;
    bool metadata;
    const char* path;
};

class NewCourseOrder : public testing::TestWithParam<NewCourseCase>
{
};

TEST_P(NewCourseOrder, WalksThePagesOfItsChoices)
{
    // Per the table: registering adds 3523, copying adds 3524 before it, an existing course starts
    // at 3524 without Back, and one without loaded metadata adds 3525 before 3526.
    const NewCourseCase& c = GetParam();
    CNewCourseRecord record;
    record.m_projectType = c.projectType;
    record.m_creationMode = c.mode;
    record.m_register = c.reg;
    record.m_projectInfo.m_bLoaded = c.metadata;
    EXPECT_EQ(describe(walkNewCourse(c.command, record)), c.path);
}

using NewCourseFlow::Command;
// Each case is named by its name field, so a failure names the row.
INSTANTIATE_TEST_SUITE_P(
    Wizard, NewCourseOrder,
    testing::Values(
        NewCourseCase{"NewEmpty", Command::New, 0, 0, false, false, "3520* 3521* 3522* 3526 "},
        NewCourseCase{"NewTemplatesRegistered", Command::New, 0, 1, true, false, "3520* 3521* 3522* 3523 3526 "},
        NewCourseCase{"NewCopy", Command::New, 0, 2, false, false, "3520* 3521* 3522* 3524 3526 "},
        NewCourseCase{"NewCopyRegistered", Command::New, 0, 2, true, false, "3520* 3521* 3522* 3524 3523 3526 "},
        NewCourseCase{"NewExistingWithMetadata", Command::New, 1, 1, true, true, "3520* 3521* 3524* 3526 "},
        NewCourseCase{"NewExistingWithoutMetadata", Command::New, 1, 1, true, false, "3520* 3521* 3524* 3525 3526 "},
        NewCourseCase{"EditWithMetadata", Command::EditCourse, 1, 1, false, true, "3524* 3526 "},
        NewCourseCase{"EditWithoutMetadata", Command::EditCourse, 1, 1, false, false, "3524* 3525 3526 "},
        NewCourseCase{"CreateTemplates", Command::CreateCourse, 0, 1, false, false, "3522* 3526 "},
        NewCourseCase{"CreateRegistered", Command::CreateCourse, 0, 0, true, false, "3522* 3523 3526 "},
        NewCourseCase{"CreateCopyRegistered", Command::CreateCourse, 0, 2, true, true, "3522* 3524 3523 3526 "}),
    [](const testing::TestParamInfo<NewCourseCase>& info) { return std::string(info.param.name); });

TEST(NewCourseOrder, EachCommandAddsItsPagesAndPresetsTheType)
{
    // New adds seven pages; pages is not the visiting order, as CreateCourse lists 3524 last
    // though it is visited before 3523.
    EXPECT_EQ(NewCourseFlow::ForCommand(Command::New).pages.size(), 7u);
    EXPECT_EQ(NewCourseFlow::ForCommand(Command::EditCourse).projectType, CNewCourseRecord::ExistingCourse);
    const NewCourseFlow::Setup create = NewCourseFlow::ForCommand(Command::CreateCourse);
    EXPECT_TRUE(create.copySource);
    EXPECT_EQ(create.pages, (std::vector<int32_t>{3522, 3523, 3526, 3524}));
}

TEST(NewCourseOrder, BackFromALaterPageReturnsToTheBranchingPage)
{
    CNewCourseRecord record;
    record.m_creationMode = CNewCourseRecord::CopyCourse;
    record.m_register = true;
    CWizardPageOrder order;
    order.SetPageOrder(NewCourseFlow::ForCommand(Command::CreateCourse).order, true);
    // With copying and registering, Next from the creation page goes to the course page and from
    // there to registration.
    EXPECT_EQ(NewCourseFlow::Next(IDD_NEWCOURSE_NEW, record, order), IDD_NEWCOURSE_EXISTING);
    EXPECT_EQ(NewCourseFlow::Next(IDD_NEWCOURSE_EXISTING, record, order), IDD_NEWCOURSE_REGISTER);
    // Each GetPrevPageId steps one page back along the pages Next went through: first the course
    // page, then the creation page.
    EXPECT_EQ(order.GetPrevPageId(), IDD_NEWCOURSE_EXISTING);
    EXPECT_EQ(order.GetPrevPageId(), IDD_NEWCOURSE_NEW);
    // Choosing again without copying drops the course page.
    record.m_creationMode = CNewCourseRecord::EmptyCourse;
    // Next from the creation page chooses again from the record as it now stands.
    EXPECT_EQ(NewCourseFlow::Next(IDD_NEWCOURSE_NEW, record, order), IDD_NEWCOURSE_REGISTER);
}

TEST(DeployOrder, EachPackageTypeShowsOnlyItsOwnPages)
{
    struct Case
    {
        int32_t type;
        std::vector<int32_t> pages;
    };
    const Case cases[] = {
        {DeployFlow::SetupFile, {3679, 3680, 3682, 3683, 3684}},
        {DeployFlow::ArchiveFile, {3679, 3680, 3681, 3684}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        CWizardPageOrder order;
        order.SetPageOrder(DeployFlow::InitialOrder(), true);
        std::vector<int32_t> seen{DeployFlow::InitialOrder().front()};
        // Stops at the page with Finish, or after ten pages if Finish never comes.
        while (!(order.GetWizardButtons() & PSWIZB_FINISH) && seen.size() < 10)
            seen.push_back(DeployFlow::Next(seen.back(), c.type, order));
        EXPECT_EQ(seen, c.pages);
        // Back from the ready page walks the same pages in reverse.
        EXPECT_EQ(order.GetPrevPageId(), c.pages[c.pages.size() - 2]);
    }
}
