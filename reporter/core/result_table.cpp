/*
 * Builds the statistics tables of the results list from the reporter data. Build picks one table
 * builder by the kind of the content-tree item, and BuildRating makes the grade rating of the
 * current content. Each builder starts a table from a fixed Layout, which gives the title string
 * with its insertions, the header columns and the row cell types. It then appends one row of cell
 * descriptions per group, content, learner or grade. Bar values are scaled integers that the
 * grid's bar cell draws as shares of their maximum, and exam grade texts go through a GradeState
 * that lives only for one Build call.
 */
#include "reporter/core/result_table.h"

#include "model/questions/condition_lexer.h"
#include "model/questions/course_score.h"
#include "model/questions/database_qa.h"
#include "model/questions/score_statistics.h"
#include "platform/winapi/crt_number.h"
#include "reporter/core/cell_texts.h"
#include "reporter/core/reporter_config.h"
#include "reporter/core/reporter_data.h"

#include <QHash>

#include <algorithm>
#include <memory>

namespace {

// One table shape: the title string's id with an English fallback for when the string table lacks
// it, the header columns, and the cell types of a data row.
struct Layout
{
    uint32_t titleId;
    const char16_t* titleFallback;
    std::vector<std::pair<uint32_t, uint32_t>> columns; // bitmap, title string
    // One cell type per cell of a row, the bar column first, so in each layout below it holds one
    // more entry than columns; notReadRow sizes its rows by it.
    std::vector<int> rowTypes;
};

using namespace ResultCell;

// Title insertions fill the fallback's placeholders in order, e.g. kMembersCourses takes the group
// name, the member count and the registered course count, as membersTable passes them.
const Layout kRoot{3034, u"%d groups", {{9, 3018}, {6, 3016}, {7, 3017}}, {Bar, Text, Text, Text}};
const Layout kMembersCourses{3026, u"Group \"%s\", %d members, %d course(s)", {{3, 3004}, {4, 3006}, {5, 3008}},
                             {Bar, Time, Text, Text}};
const Layout kMembersExams{3027, u"Group \"%s\", %d members, %d tests(s)", {{3, 3004}, {4, 3007}, {12, 3014}},
                           {Bar, Time, Text, Text}};
const Layout kGroupCourses{3028, u"Courses for %s", {{6, 3009}, {8, 3011}}, {Bar, Text, Text}};
const Layout kGroupExams{3029, u"Exams for %s", {{8, 3011}, {12, 3021}}, {Bar, Text, Text}};
const Layout kUserCourses{3022, u"%s, member of %s", {{3, 3004}, {6, 3010}, {4, 3012}, {10, 3019}},
                          {Bar, Time, Text, Text, Text}};
const Layout kCourseUsers{3023, u"%s (%d questions)", {{3, 3004}, {6, 3010}, {4, 3012}, {10, 3019}},
                          {Bar, Time, Text, Text, Text}};
const Layout kUserExams{3022, u"%s, member of %s", {{3, 3004}, {12, 3015}, {11, 3020}}, {Bar, Time, Text, Text}};
const Layout kExamUsers{3024, u"%s (Maximum %d points)", {{3, 3004}, {12, 3015}, {11, 3020}}, {Bar, Time, Text, Text}};
const Layout kRating{3025, u"%s (%d points)", {{3, 3005}, {9, 3013}, {4, 3014}}, {Bar, Time, Text, Text}};

// The English column titles, for a program without its string table.
const QHash<uint32_t, QString>& columnFallbacks()
{
    static const QHash<uint32_t, QString> texts{
        {3004, QStringLiteral("Working time HH:MM")},
        {3005, QStringLiteral("Average working time HH:MM")},
        {3006, QStringLiteral("Completed courses")},
        {3007, QStringLiteral("Completed exams")},
        {3008, QStringLiteral("Courses being worked on")},
        {3009, QStringLiteral("Number of pages")},
        {3010, QStringLiteral("Pages visited (%)")},
        {3011, QStringLiteral("Number of questions")},
        {3012, QStringLiteral("Correct answers (%)")},
        {3013, QStringLiteral("Participants")},
        {3014, QStringLiteral("Average point score (%)")},
        {3015, QStringLiteral("Point score achieved (%)")},
        {3016, QStringLiteral("Number of courses")},
        {3017, QStringLiteral("Number of exams")},
        {3018, QStringLiteral("Number of members")},
        {3019, QStringLiteral("Guess factor (%)")},
        {3020, QStringLiteral("Scoring")},
        {3021, QStringLiteral("Maximum point score")},
    };
    return texts;
}

// Marks the table present, formats the title with the insertions and resolves each column title
// from the string table, falling back to the English text or, for an id without one, an empty
// title.
ResultTable startTable(const Layout& layout, const QVariantList& insertions)
{
    ResultTable table;
    table.present = true;
    table.title = FormatInsertions(ResourceText(layout.titleId, QString::fromUtf16(layout.titleFallback)), insertions);
    for (const auto& [bitmap, titleId] : layout.columns)
        table.columns.push_back({bitmap, titleId, ResourceText(titleId, columnFallbacks().value(titleId))});
    table.rowTypes = layout.rowTypes;
    return table;
}

CellDescription textCell(const QString& text = QString())
{
    CellDescription cell;
    cell.type = Text;
    cell.text = text;
    return cell;
}

CellDescription timeCell(int64_t seconds)
{
    CellDescription cell;
    cell.type = Time;
    cell.seconds = seconds;
    return cell;
}

CellDescription barCell(const QString& label, CUser* user = nullptr, CContent* content = nullptr)
{
    CellDescription cell;
    cell.type = Bar;
    cell.text = label;
    cell.user = user;
    cell.content = content;
    return cell;
}

// Empty text when Percent gives no value, otherwise the formatted share of part in whole.
CellDescription percentCell(int64_t part, int64_t whole)
{
    const auto percent = Percent(part, whole);
    return textCell(percent ? PercentText(*percent) : QString());
}

// Bar values are unsigned 32-bit, so negatives become 0 and anything above the range becomes its
// maximum.
uint32_t unsignedValue(int64_t value)
{
    return uint32_t(std::clamp<int64_t>(value, 0, UINT32_MAX));
}

// Narrows to int32 for mulDiv by saturating, so an oversized product such as done * 1000 stays at
// INT32_MAX instead of wrapping.
int32_t clampInt(int64_t value)
{
    return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// The question count is the number of entries that carry a maximum score.
int questionCount(const CContent& content)
{
    return int(content.m_mapMaxScore.size());
}

constexpr uint32_t IDS_NOT_READ = 3036;

QString notReadText()
{
    return ResourceText(IDS_NOT_READ, QStringLiteral("not read"));
}

// The row of a learner whose data were not read: the bar without values,
// no time, and "not read" in every further column, so that no figure of
// the learner looks like one of a learner without data.
std::vector<CellDescription> notReadRow(const CellDescription& bar, size_t columns)
{
    std::vector<CellDescription> row{bar};
    // A cleared bar has maximum 0, so the bar cell draws only its empty box.
    row.front().bar = BarValues();
    CellDescription time = timeCell(0);
    time.blank = true;
    row.push_back(time);
    // Pads up to the row's cell count, e.g. 4 gives the bar, the blank time and two "not read"
    // cells.
    while (row.size() < columns)
        row.push_back(textCell(notReadText()));
    return row;
}

} // namespace

// The question databases one build grades with, each loaded once; a
// database whose grade condition failed grades no further row.
struct CResultTableBuilder::GradeState
{
    struct Entry
    {
        std::shared_ptr<CDatabaseQA> database; // null: it does not load
        bool conditionFailed = false;
    };
    QHash<QString, Entry> databases;

    // Keyed by database path; an empty path or a failed load is stored as an entry without
    // database, so each path is tried at most once per build.
    Entry& find(CContent& content)
    {
        const QString path = content.GetDatabasePath();
        auto it = databases.find(path);
        if (it == databases.end()) {
            Entry entry;
            if (!path.isEmpty()) {
                auto database = std::make_shared<CDatabaseQA>();
                if (database->Load(path))
                    entry.database = std::move(database);
            }
            it = databases.insert(path, entry);
        }
        return it.value();
    }
};

QString CResultTableBuilder::DisplayName(const CUser& user)
{
    return user.GetDisplayName(ReporterNameMode());
}

ResultTable CResultTableBuilder::Build(int kind, void* itemData, void* parentData)
{
    // The grading state lives on this call's stack; m_grades points at it only until the table is
    // built, so gradeText called outside Build yields no grade.
    GradeState grades;
    m_grades = &grades;
    ResultTable table;
    switch (kind) {
    case ContentItem::Root:
        table = rootTable();
        break;
    case ContentItem::UsersHeading:
        if (auto* group = static_cast<CUserGroup*>(itemData))
            table = membersTable(group->m_strName);
        break;
    case ContentItem::CoursesHeading:
    case ContentItem::ExamsHeading:
        if (auto* group = static_cast<CUserGroup*>(itemData))
            table = groupContentsTable(group->m_strName, kind == ContentItem::CoursesHeading);
        break;
    case ContentItem::User:
        if (auto* user = static_cast<CUser*>(itemData))
            table = userTable(*user);
        break;
    case ContentItem::Course:
    case ContentItem::Exam:
        if (auto* content = static_cast<CContent*>(itemData)) {
            const auto* group = static_cast<CUserGroup*>(parentData);
            table = contentTable(*content, group ? group->m_strName : QString());
        }
        break;
    // Group items, unknown kinds and null item data leave a default table whose present flag is
    // false.
    default:
        break;
    }
    m_grades = nullptr;
    return table;
}

ResultTable CResultTableBuilder::rootTable()
{
    ResultTable table = startTable(kRoot, {qlonglong(m_data.Groups().GetSize())});
    for (CUserGroup* group : m_data.Groups()) {
        // Columns follow kRoot: member count, registered courses, registered exams.
        table.rows.push_back({barCell(group->GetDisplayName()), textCell(CountText(m_data.CountGroupMembers(*group))),
                              textCell(CountText(group->m_arrRegCourses.size())),
                              textCell(CountText(group->m_arrRegTests.size()))});
    }
    return table;
}

ResultTable CResultTableBuilder::membersTable(const QString& groupName)
{
    const CUserGroup* group = m_data.FindGroup(groupName);
    QList<CUser*> users;
    m_data.GetGroupUsers(users, groupName);
    const bool courses = m_data.IsCourseMode();
    const QList<CContent*> contents = m_data.GetGroupContents(groupName, courses, !courses);
    // An unknown group gives 0 registered contents, which also makes every member's bar maximum 0.
    const qlonglong registered = group ? (courses ? group->m_arrRegCourses.size() : group->m_arrRegTests.size()) : 0;
    ResultTable table = startTable(courses ? kMembersCourses : kMembersExams,
                                   {groupName, qlonglong(users.size()), registered});
    for (CUser* user : users) {
        CellDescription bar = barCell(DisplayName(*user), user);
        if (!m_data.IsRead(user)) {
            table.rows.push_back(notReadRow(bar, table.rowTypes.size()));
            continue;
        }
        const CUserResults& results = m_data.GetUserResults(user->m_strLoginName);
        if (courses) {
            int completed = 0;
            int working = 0;
            for (CContent* course : contents) {
                const int pages = course->GetPageCount();
                const int visited = results.GetCount(course->m_strName);
                // A course without pages counts as being worked on once any page is visited, never
                // as completed; with pages it is completed when every page was visited, e.g. 12 of
                // 12, and worked on for 1 to 11.
                if (pages == 0) {
                    if (visited != 0)
                        ++working;
                } else if (visited >= pages) {
                    ++completed;
                } else if (visited > 0) {
                    ++working;
                }
            }
            // The bar measures completed and worked-on courses against the group's registered
            // courses, e.g. 5 registered, 3 completed and 1 worked on fill three fifths and one
            // fifth.
            bar.bar.maximum = unsignedValue(registered);
            bar.bar.first = unsignedValue(completed);
            bar.bar.second = unsignedValue(working);
            table.rows.push_back({bar, timeCell(results.GetTime()), textCell(CountText(completed)),
                                  textCell(CountText(working))});
            continue;
        }
        int64_t time = 0;
        int64_t maxPoints = 0;
        int64_t points = 0;
        int64_t done = 0;
        for (CContent* exam : contents) {
            time += results.GetTime(exam->m_strName);
            if (const CCourseScore* score = m_data.FindScore(user->m_strLoginName, exam->m_strName)) {
                maxPoints += exam->m_nScoreSum;
                points += score->points;
                ++done;
            }
        }
        // Without points to compare with, nothing of the bar is scored.
        const int64_t first = maxPoints != 0 ? WinApi::mulDiv(clampInt(done * 1000), clampInt(points), clampInt(maxPoints))
                                             : 0;
        // Exams are scaled by 1000: each done exam splits into a scored and an unscored part by
        // the points ratio, e.g. 2 done with 30 of 40 points give first 2000*30/40 = 1500 and
        // second 500, against a maximum of 3000 for 3 registered exams.
        bar.bar.maximum = unsignedValue(registered * 1000);
        bar.bar.first = unsignedValue(first);
        // A negative first counts as 0 here as it does in unsignedValue, so it leaves the whole of
        // done * 1000 to the second part.
        bar.bar.second = unsignedValue(done * 1000 - std::max<int64_t>(first, 0));
        table.rows.push_back({bar, timeCell(time), textCell(CountText(done)), percentCell(points, maxPoints)});
    }
    return table;
}

ResultTable CResultTableBuilder::groupContentsTable(const QString& groupName, bool courses)
{
    ResultTable table = startTable(courses ? kGroupCourses : kGroupExams, {groupName});
    for (CContent* content : m_data.GetGroupContents(groupName, courses, !courses)) {
        CellDescription bar = barCell(content->m_strTitle, nullptr, content);
        // Maximum and single both 1000 draw a full bar in the single colour, marking the row
        // without measuring anything.
        bar.bar.maximum = 1000;
        bar.bar.single = 1000;
        if (courses)
            table.rows.push_back({bar, textCell(CountText(content->GetPageCount())),
                                  textCell(CountText(questionCount(*content)))});
        else
            table.rows.push_back({bar, textCell(CountText(questionCount(*content))),
                                  textCell(CountText(content->m_nScoreSum))});
    }
    return table;
}

ResultTable CResultTableBuilder::userTable(CUser& user)
{
    const bool courses = m_data.IsCourseMode();
    ResultTable table = startTable(courses ? kUserCourses : kUserExams, {DisplayName(user), user.m_strMemberOf});
    // Rows cover the contents of the learner's own group, each labelled by its content title.
    for (CContent* content : m_data.GetGroupContents(user.m_strMemberOf, courses, !courses))
        table.rows.push_back(courses ? courseRow(user, *content, content->m_strTitle)
                                     : examRow(user, *content, content->m_strTitle));
    return table;
}

ResultTable CResultTableBuilder::contentTable(CContent& content, const QString& groupName)
{
    const bool exam = m_data.IsExam(&content);
    // The second insertion is the exam's score sum or the course's question count, matching the
    // two title fallbacks.
    ResultTable table = exam ? startTable(kExamUsers, {content.m_strTitle, qlonglong(content.m_nScoreSum)})
                             : startTable(kCourseUsers, {content.m_strTitle, qlonglong(questionCount(content))});
    QList<CUser*> users;
    m_data.GetGroupUsers(users, groupName);
    // The learners come from the group named by the item's parent, which is an empty name when
    // there is no parent data.
    for (CUser* user : users)
        table.rows.push_back(exam ? examRow(*user, content, DisplayName(*user))
                                  : courseRow(*user, content, DisplayName(*user)));
    // Column 3 holds the grade texts of kExamUsers' rows.
    if (exam)
        table.autoSizeColumn = 3;
    return table;
}

std::vector<CellDescription> CResultTableBuilder::courseRow(CUser& user, CContent& course, const QString& label)
{
    if (!m_data.IsRead(&user))
        return notReadRow(barCell(label, &user, &course), kUserCourses.rowTypes.size());
    const CUserResults& results = m_data.GetUserResults(user.m_strLoginName);
    // Page counts are scaled by 100 so the answered share can split the visited part with more
    // precision, e.g. 8 of 10 pages give visited 800 and maximum 1000.
    const int64_t visited = int64_t(results.GetCount(course.m_strName)) * 100;
    const int64_t maximum = int64_t(course.GetPageCount()) * 100;
    CellDescription bar = barCell(label, &user, &course);
    bar.bar.maximum = unsignedValue(maximum);
    CellDescription correct = textCell();
    CellDescription guess = textCell();
    if (const CCourseScore* score = m_data.FindScore(user.m_strLoginName, course.m_strName)) {
        const int64_t records = int64_t(score->questions.size());
        const int questions = questionCount(course);
        // The visited part is split in the ratio of answered to total questions, e.g. 3 of 4 give
        // first 800*3/4 = 600 and second 200; more records than questions make second negative,
        // which unsignedValue turns into 0.
        if (questions != 0) {
            const int64_t first = std::max<int32_t>(
                WinApi::mulDiv(clampInt(visited), clampInt(records), questions), 0);
            bar.bar.first = unsignedValue(first);
            bar.bar.second = unsignedValue(visited - first);
            correct = percentCell(records, questions);
        }
        // The guess factor is the share of repeated answers among the records, left empty when
        // there are no records.
        if (records != 0)
            guess = percentCell(score->repeated, records);
    } else {
        // Without a score, the visited pages fill one segment in the single colour.
        bar.bar.single = unsignedValue(visited);
    }
    // The visited percentage shows 0 when Percent gives no value.
    return {bar, timeCell(results.GetTime(course.m_strName)), textCell(PercentText(Percent(visited, maximum).value_or(0))),
            correct, guess};
}

std::vector<CellDescription> CResultTableBuilder::examRow(CUser& user, CContent& exam, const QString& label)
{
    if (!m_data.IsRead(&user))
        return notReadRow(barCell(label, &user, &exam), kUserExams.rowTypes.size());
    const CUserResults& results = m_data.GetUserResults(user.m_strLoginName);
    CellDescription bar = barCell(label, &user, &exam);
    bar.bar.maximum = unsignedValue(exam.m_nScoreSum);
    int percent = 0;
    if (const CCourseScore* score = m_data.FindScore(user.m_strLoginName, exam.m_strName)) {
        percent = Percent(score->points, exam.m_nScoreSum).value_or(0);
        // A zero score becomes a full bar in the alternative colour (alternative and maximum 100),
        // so a taken exam with no points looks different from an untaken one.
        if (score->points == 0) {
            bar.bar.alternative = 100;
            bar.bar.maximum = 100;
        } else {
            bar.bar.first = unsignedValue(score->points);
        }
    } else {
        // No score: maximum 0, so the bar cell draws no segment.
        bar.bar.maximum = 0;
    }
    return {bar, timeCell(results.GetTime(exam.m_strName)), textCell(PercentText(percent)), textCell(gradeText(user, exam))};
}

QString CResultTableBuilder::gradeText(CUser& user, CContent& exam)
{
    // Without a build in progress there is no grade state, and so no grade.
    if (!m_grades)
        return QString();
    GradeState::Entry& entry = m_grades->find(exam);
    // No grade when the content has no database path, its database did not load, or one of its
    // conditions failed earlier in this build.
    if (!entry.database || entry.conditionFailed)
        return QString();
    CScoreStatistics statistics;
    try {
        // FindScore may yield null here, and the null is passed on unchanged.
        entry.database->ComputeScoreStatistics(m_data.FindScore(user.m_strLoginName, exam.m_strName), statistics);
    } catch (const CConditionError&) {
        // The evaluator showed its message; the rest of the table is built
        // without grades of this database, so the message comes once.
        entry.conditionFailed = true;
        return QString();
    }
    return statistics.gradeText;
}

ResultTable CResultTableBuilder::BuildRating()
{
    // Both the current learner and the current content are needed; otherwise the returned table is
    // not present.
    CUser* current = m_data.GetCurrentUser();
    CContent* content = m_data.GetCurrentContent();
    if (!current || !content)
        return {};
    const QString path = content->GetDatabasePath();
    // This database is loaded for this call only and is not shared with the GradeState of Build.
    CDatabaseQA database;
    if (path.isEmpty() || !database.Load(path))
        return {};
    QStringList names;
    database.GetGradeNames(names);
    const qsizetype count = names.size();
    // One total per grade name, indexed like the names.
    std::vector<CScoreTotals> grades(static_cast<size_t>(count));
    CScoreTotals overall;
    ResultTable table = startTable(kRating, {content->m_strTitle, qlonglong(content->m_nScoreSum)});
    // The totals of a group are shown once every learner was read.
    if (m_data.IsReading())
        return table;
    QList<CUser*> users;
    m_data.GetGroupUsers(users, current->m_strMemberOf);
    int64_t notRead = 0;
    for (CUser* user : users) {
        if (!m_data.IsRead(user)) {
            // Left out of the totals, counted in a row of their own.
            ++notRead;
            continue;
        }
        CScoreStatistics statistics;
        try {
            database.ComputeScoreStatistics(m_data.FindScore(user->m_strLoginName, content->m_strName), statistics);
        } catch (const CConditionError&) {
            // A failed grade condition drops the whole rating: the returned table is not present
            // and only reports the failure.
            ResultTable failed;
            failed.conditionFailed = true;
            return failed;
        }
        // The working time is set before Add so the totals sum it; the grade rows average it
        // below.
        statistics.workingTime = m_data.GetUserResults(user->m_strLoginName).GetTime(content->m_strName);
        overall.Add(statistics);
        // A learner whose grade index lies outside the names counts only in the overall totals, so
        // the grade bars then add up to less than their maximum.
        if (statistics.gradeIndex >= 0 && statistics.gradeIndex < count)
            grades[size_t(statistics.gradeIndex)].Add(statistics);
    }
    for (qsizetype g = 0; g < count; ++g) {
        const CScoreTotals& totals = grades[size_t(g)];
        CellDescription bar = barCell(names.at(g));
        // Each grade bar is its learners' share of all learners read, e.g. 5 of 20 fills a
        // quarter; the time is their average, e.g. 3000 s over 5 gives 600 s, and is blank for a
        // grade with none.
        bar.bar.maximum = unsignedValue(overall.added);
        bar.bar.first = unsignedValue(totals.added);
        CellDescription time = timeCell(0);
        if (totals.added > 0)
            time.seconds = totals.workingTime / totals.added;
        else
            time.blank = true;
        table.rows.push_back({bar, time, textCell(CountText(totals.added)), percentCell(totals.score, totals.maxScore)});
    }
    // Learners not yet read get one summary row that has a count only, with no time or score.
    if (notRead > 0) {
        CellDescription time = timeCell(0);
        time.blank = true;
        table.rows.push_back({barCell(notReadText()), time, textCell(CountText(notRead)), textCell()});
    }
    return table;
}
