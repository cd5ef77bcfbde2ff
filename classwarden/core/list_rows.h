#pragma once

// How the list pages move the document's lists into their grids and back.
// A row holds the texts of the grid's data columns 1 to 5 (index 0 is
// column 1, the identifier or login); row i of the list is grid row i + 1.
// Storing builds the new list first and replaces the document's only when
// every row was taken, so a refused store changes nothing.

#include <QList>
#include <QString>
#include <QStringList>

class CConfigDocument;
class CContentArray;
class CUserArray;

namespace ListRows {

using Row = QStringList;

// The number a Toolset text stands for, read as the run-time's integer
// reading does: leading blanks, a sign and the digits that follow ("12abc"
// is 12); 0 without digits.
int ToolsetValue(const QString& text);

// Name, Title, Group, Toolset ("%d") and Location of every entry.
QList<Row> ContentRows(const CContentArray& list);
// LoginName, FirstName, LastName, MemberOf and UserPath of every user.
QList<Row> UserRows(const CUserArray& users);

struct StoreResult
{
    bool stored = true;
    int row = -1;       // the index of the row at fault
    QString name;       // its identifier or login
};

// Rows with an empty identifier are dropped. Courses go in name order; a
// name that an earlier row has is refused (message 211). Exams keep the row
// order. Users go in login order; a login an earlier row has (in any letter
// case) is refused (message 215). The document is marked modified when a
// list was replaced.
StoreResult StoreCourses(CConfigDocument& document, const QList<Row>& rows);
StoreResult StoreExams(CConfigDocument& document, const QList<Row>& rows);
StoreResult StoreUsers(CConfigDocument& document, const QList<Row>& rows);

} // namespace ListRows
