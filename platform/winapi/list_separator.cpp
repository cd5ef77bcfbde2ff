/*
 * Picks the list separator from the numeric locale of the process: the locale variables are read
 * in order, cut down to language and territory, and turned into a QLocale whose decimal point
 * decides between ";" and ",".
 */
#include "platform/winapi/list_separator.h"

#include <QLocale>

namespace WinApi {

namespace {

QLocale numericLocale()
{
    for (const char* name : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const QString value = qEnvironmentVariable(name);
        if (value.isEmpty())
            continue;
        // Drop the code set and modifier ("de_DE.UTF-8@euro").
        qsizetype end = value.size();
        // Both stops are searched from the start and the earlier one wins: in "de_DE.UTF-8@euro"
        // '.' is at 5 and '@' at 11, so the base is "de_DE".
        for (const char16_t stop : {u'.', u'@'}) {
            const qsizetype at = value.indexOf(QChar(stop));
            if (at >= 0 && at < end)
                end = at;
        }
        const QString base = value.left(end);
        if (base == u"C" || base == u"POSIX")
            return QLocale::c();
        return QLocale(base);
    }
    return QLocale::system();
}

} // namespace

QString ListSeparator()
{
    return numericLocale().decimalPoint() == u"," ? QStringLiteral(";") : QStringLiteral(",");
}

} // namespace WinApi
