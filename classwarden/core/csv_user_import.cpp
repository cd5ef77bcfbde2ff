/*
 * Checks a whole user CSV before any of it is imported. Read picks the separator, takes the
 * header, then keeps each record's data-column texts as a row. It notes a fault per line for an
 * unclosed quote, a repeated login or a login too long for its file name. FaultLines turns those
 * faults into message text.
 */
#include "classwarden/core/csv_user_import.h"

#include "classwarden/core/classwarden_ids.h"
#include "classwarden/core/config_document.h"
#include "classwarden/core/csv_file.h"

using namespace Classwarden;

namespace CsvUserImport {

namespace {

// The longest file name the file systems in use take, in bytes.
constexpr qsizetype kMaxFileNameBytes = 255;
// The lines a refusal names one by one.
constexpr int kNamedLines = 20;

} // namespace

bool LoginFitsFileName(const QString& login)
{
    // Counted in UTF-8 bytes: 251 ASCII letters plus '.dat' make 255 and fit, 252 do not; a
    // non-ASCII letter takes two or more bytes.
    return (login + QStringLiteral(".dat")).toUtf8().size() <= kMaxFileNameBytes;
}

Result Read(CCsvFile& csv, int columns, const QSet<QString>& takenLogins)
{
    Result result;
    csv.ChooseSeparatorFromHeader();
    csv.SetColumnCount(columns);
    // A copy, so each login read can be added without touching the caller's set.
    QSet<QString> logins = takenLogins;
    while (true) {
        const bool read = csv.ReadRecord();
        if (!read) {
            // The end of the text and a record with too many fields also stop reading, without a
            // fault.
            if (csv.GetStatus() == CCsvFile::QuoteNotClosed)
                result.faults.append({csv.GetRecordLine(), Fault::QuoteNotClosed, {}});
            break;
        }
        QStringList fields;
        for (int c = 0; c < columns; ++c) {
            QString field;
            csv.GetField(c, field);
            fields << field;
        }
        const QString login = fields.value(0);
        if (!login.isEmpty()) {
            const QString key = login.toCaseFolded();
            if (logins.contains(key))
                result.faults.append({csv.GetRecordLine(), Fault::LoginTaken, login});
            else if (!LoginFitsFileName(login))
                result.faults.append({csv.GetRecordLine(), Fault::LoginTooLong, login});
            // Added even when too long, so a later copy of that login is reported as taken.
            logins.insert(key);
        }
        result.rows.append(fields);
    }
    return result;
}

QString FaultLines(const QList<LineFault>& faults)
{
    QStringList lines;
    // With 25 faults, the first 20 get a line each and one more line gives the remaining 5.
    for (qsizetype i = 0; i < faults.size() && i < kNamedLines; ++i) {
        const LineFault& f = faults.at(i);
        const QString line = QString::number(f.line);
        switch (f.fault) {
        case Fault::QuoteNotClosed:
            lines << CConfigDocument::LoadMessage(IDS_CSV_QUOTE_NOT_CLOSED, {line});
            break;
        case Fault::LoginTaken:
            lines << CConfigDocument::LoadMessage(IDS_CSV_LOGIN_TAKEN, {line, f.login});
            break;
        case Fault::LoginTooLong:
            lines << CConfigDocument::LoadMessage(IDS_CSV_LOGIN_TOO_LONG, {line});
            break;
        }
    }
    if (faults.size() > kNamedLines)
        lines << CConfigDocument::LoadMessage(IDS_CSV_MORE_LINES, {QString::number(faults.size() - kNamedLines)});
    return lines.join(u'\n');
}

} // namespace CsvUserImport
