#pragma once

// A CSV file of users read whole before any of it reaches the users page, so
// that a file is imported completely or not at all. The first record is the
// header; each further record gives the texts of the data columns. Reading
// stops before a record with more fields than the columns, as the page always
// did; everything before it counts.
//
// A file is refused when a quoted text is not closed, when a login is there
// already (in the grid or on an earlier line, in any letter case) or when a
// login is too long for the name of its user file ("<login>.dat").

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

class CCsvFile;

namespace CsvUserImport {

enum class Fault { QuoteNotClosed, LoginTaken, LoginTooLong };

struct LineFault
{
    int line = 0;
    Fault fault = Fault::QuoteNotClosed;
    QString login;
};

struct Result
{
    // The texts of the data columns of every record taken, in file order.
    QList<QStringList> rows;
    // Every line at fault, in file order; the file is refused when there is one.
    QList<LineFault> faults;
};

// Whether "<login>.dat" fits in one file name (255 bytes in UTF-8).
bool LoginFitsFileName(const QString& login);

// Reads the opened file: picks its separator from the header line, takes the
// header and reads every record. takenLogins holds the logins there already,
// case-folded.
Result Read(CCsvFile& csv, int columns, const QSet<QString>& takenLogins);

// The lines at fault as the refusal (string IDS_CSV_REFUSED) names them: the
// first 20 one by one, then how many more there are.
QString FaultLines(const QList<LineFault>& faults);

} // namespace CsvUserImport
