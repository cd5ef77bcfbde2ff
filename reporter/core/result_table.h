#pragma once

// The statistics tables of the results list, without windows: for the item
// chosen in the content tree, a title, the header columns and one row of
// cell descriptions per group, user, course, exam or grade. The list view
// turns every description into a grid cell; the numbers are all here.

#include <QString>

#include <cstdint>
#include <vector>

class CContent;
class CReporterData;
class CUser;

// Cell type codes of the tables (the grid's plus the program's own).
namespace ResultCell {
inline constexpr int Text = 1;
inline constexpr int Image = 3;
inline constexpr int Header = 13;
inline constexpr int Bar = 14;
inline constexpr int Time = 15;
} // namespace ResultCell

// Kinds of the content tree's items.
namespace ContentItem {
inline constexpr int Root = 0;
inline constexpr int Group = 1;
inline constexpr int UsersHeading = 2;
inline constexpr int User = 3;
inline constexpr int CoursesHeading = 4;
inline constexpr int Course = 5;
inline constexpr int ExamsHeading = 6;
inline constexpr int Exam = 7;
} // namespace ContentItem

struct BarValues
{
    uint32_t maximum = 0;
    uint32_t single = 0;
    uint32_t first = 0;
    uint32_t second = 0;
    uint32_t alternative = 0;
};

struct CellDescription
{
    int type = ResultCell::Text;
    QString text;          // text cells, the bar's label
    BarValues bar;         // bar cells
    int64_t seconds = 0;   // time cells
    bool blank = false;    // a time cell that shows nothing
    CUser* user = nullptr; // bar cells: what the row stands for
    CContent* content = nullptr;
};

struct TableColumn
{
    uint32_t bitmap = 0;  // header picture
    uint32_t titleId = 0; // column title string
    QString title;
};

struct ResultTable
{
    // False: the grid stays without rows and columns.
    bool present = false;
    QString title;
    std::vector<TableColumn> columns; // columns 1 ... n (column 0 is the title)
    std::vector<int> rowTypes;        // the cell types of a data row
    std::vector<std::vector<CellDescription>> rows;
    // A column to size to its widest cell after filling; -1 none.
    int autoSizeColumn = -1;
    // A grade condition failed: its message was shown, the table stays empty.
    bool conditionFailed = false;
};

class CResultTableBuilder
{
public:
    explicit CResultTableBuilder(CReporterData& data) : m_data(data) {}

    // The table of a content-tree item: its kind, its data (group, user,
    // course or exam) and its parent's data (the group of a course or exam
    // item).
    ResultTable Build(int kind, void* itemData, void* parentData);
    // The course rating of the current user's group for the current content.
    ResultTable BuildRating();

    // The display name of a user by the current name mode.
    static QString DisplayName(const CUser& user);

private:
    ResultTable rootTable();
    ResultTable membersTable(const QString& groupName);
    ResultTable groupContentsTable(const QString& groupName, bool courses);
    ResultTable userTable(CUser& user);
    ResultTable contentTable(CContent& content, const QString& groupName);
    std::vector<CellDescription> courseRow(CUser& user, CContent& course, const QString& label);
    std::vector<CellDescription> examRow(CUser& user, CContent& exam, const QString& label);
    QString gradeText(CUser& user, CContent& exam);

    CReporterData& m_data;
    // Grading of one build: databases by path, and those that cannot grade.
    struct GradeState;
    GradeState* m_grades = nullptr;
};
