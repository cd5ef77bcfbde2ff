/*
 * Converts between the document's course, exam and user lists and plain rows of grid texts. The
 * Rows functions read a list out in order. Each Store function builds a fresh array from the rows,
 * skipping those with an empty first column. It swaps that array into the document and marks the
 * lists modified only when the content differs from the present one. Courses and users stop at the
 * first refused row, with a message and that row's index.
 */
#include "classwarden/core/list_rows.h"

#include "classwarden/core/classwarden_ids.h"
#include "classwarden/core/config_document.h"

#include <QHash>

#include <algorithm>
#include <limits>
#include <memory>

namespace ListRows {

namespace {

QString column(const Row& row, int index)
{
    // A row shorter than five columns reads the rest as empty.
    return index < row.size() ? row.at(index) : QString();
}

void fillContent(CContent& entry, const Row& row)
{
    entry.m_strName = column(row, 0);
    entry.m_strTitle = column(row, 1);
    entry.m_strGroup = column(row, 2);
    entry.m_nToolset = ToolsetValue(column(row, 3));
    entry.m_strLocation = column(row, 4);
}

bool sameContent(const CContent& a, const CContent& b)
{
    // Only the five fields the grid shows are compared.
    return a.m_strName == b.m_strName && a.m_strTitle == b.m_strTitle && a.m_strGroup == b.m_strGroup
           && a.m_nToolset == b.m_nToolset && a.m_strLocation == b.m_strLocation;
}

bool sameLists(const CContentArray& a, const CContentArray& b)
{
    if (a.GetSize() != b.GetSize())
        return false;
    for (qsizetype i = 0; i < a.GetSize(); ++i) {
        if (!sameContent(*a.GetAt(i), *b.GetAt(i)))
            return false;
    }
    return true;
}

} // namespace

int ToolsetValue(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    // Examples: ' -42x' gives -42. '99999999999' stops once past INT_MAX + 1, so the qint64 cannot
    // overflow, and is clamped to INT_MAX. '-2147483648' reaches INT_MAX + 1 and negates to
    // INT_MIN.
    qint64 value = 0;
    for (; i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9'; ++i) {
        value = value * 10 + (text.at(i).unicode() - u'0');
        if (value > qint64(std::numeric_limits<int>::max()) + 1)
            break;
    }
    if (negative)
        value = -value;
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

QList<Row> ContentRows(const CContentArray& list)
{
    QList<Row> rows;
    rows.reserve(list.GetSize());
    for (const CContent* entry : list) {
        rows << Row{entry->m_strName, entry->m_strTitle, entry->m_strGroup, QString::number(entry->m_nToolset),
                    entry->m_strLocation};
    }
    return rows;
}

QList<Row> UserRows(const CUserArray& users)
{
    QList<Row> rows;
    rows.reserve(users.GetSize());
    for (const CUser* user : users) {
        rows << Row{user->m_strLoginName, user->m_strFirstName, user->m_strLastName, user->m_strMemberOf,
                    user->m_strUserPath};
    }
    return rows;
}

StoreResult StoreCourses(CConfigDocument& document, const QList<Row>& rows)
{
    CCourseArray courses;
    // i counts every row, skipped ones included, so the returned index matches the grid row less
    // one.
    for (int i = 0; i < rows.size(); ++i) {
        if (column(rows.at(i), 0).isEmpty())
            continue;
        auto course = std::make_unique<CCourse>();
        fillContent(*course, rows.at(i));
        // A negative result from InsertSorted is taken as a refusal. The course is still owned by
        // the unique_ptr then, so returning frees it and the document stays as it was.
        if (courses.InsertSorted(course.get()) < 0) {
            document.Message(Classwarden::IDS_CONTENT_EXISTS, {});
            return {false, i, course->m_strName};
        }
        course.release();
    }
    // sameLists compares entry by entry in order, so an unchanged grid leaves the document
    // unmodified.
    if (!sameLists(courses, document.GetCourses())) {
        document.GetCourses().SwapEntries(courses);
        document.SetListsModified();
    }
    return {};
}

StoreResult StoreExams(CConfigDocument& document, const QList<Row>& rows)
{
    CExamArray exams;
    for (const Row& row : rows) {
        if (column(row, 0).isEmpty())
            continue;
        auto exam = std::make_unique<CExam>();
        fillContent(*exam, row);
        exams.Add(exam.release());
    }
    if (!sameLists(exams, document.GetExams())) {
        document.GetExams().SwapEntries(exams);
        document.SetListsModified();
    }
    return {};
}

StoreResult StoreUsers(CConfigDocument& document, const QList<Row>& rows)
{
    CUserArray users;
    bool changed = false;
    const CUserArray& old = document.GetUsers();
    // Many users are placed without the quadratic cost of inserting each.
    CUserPlacement placement(users, false);
    QHash<QString, const CUser*> oldByLogin;
    oldByLogin.reserve(old.GetSize());
    for (const CUser* user : old)
        oldByLogin.insert(user->m_strLoginName.toCaseFolded(), user);
    for (int i = 0; i < rows.size(); ++i) {
        const Row& row = rows.at(i);
        if (column(row, 0).isEmpty())
            continue;
        auto user = std::make_unique<CUser>();
        user->m_strLoginName = column(row, 0);
        user->m_strFirstName = column(row, 1);
        user->m_strLastName = column(row, 2);
        user->m_strMemberOf = column(row, 3);
        user->m_strUserPath = column(row, 4);
        // What the grid does not show stays with the user.
        if (const CUser* before = oldByLogin.value(user->m_strLoginName.toCaseFolded())) {
            user->m_strPassword = before->m_strPassword;
            user->m_strLastBook = before->m_strLastBook;
        }
        // Copied before the move, which leaves user empty, so the message and the result can still
        // name the login.
        const QString login = user->m_strLoginName;
        if (!placement.Place(std::move(user))) {
            document.Message(Classwarden::IDS_USER_EXISTS, {login});
            return {false, i, login};
        }
    }
    // Placement is finished before users is measured and compared against the old list.
    placement.Finish();
    if (users.GetSize() != old.GetSize()) {
        changed = true;
    } else {
        for (qsizetype i = 0; i < users.GetSize() && !changed; ++i) {
            const CUser& a = *users.GetAt(i);
            const CUser& b = *old.GetAt(i);
            // Password and last book are left out of the comparison; for a login already stored
            // they come from the old user anyway.
            changed = a.m_strLoginName != b.m_strLoginName || a.m_strFirstName != b.m_strFirstName
                      || a.m_strLastName != b.m_strLastName || a.m_strMemberOf != b.m_strMemberOf
                      || a.m_strUserPath != b.m_strUserPath;
        }
    }
    if (changed) {
        document.GetUsers().SwapEntries(users);
        document.SetListsModified();
    }
    return {};
}

} // namespace ListRows
