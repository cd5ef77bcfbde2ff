/*
 * Gathers small system helpers for registry reads in fixed hive orders, and a COM server lookup
 * that throws on failure. It also maps Windows access flags to POSIX access checks and starts
 * programs, optionally elevated through pkexec. It parses and formats numbers and times with the
 * interface locale. The only shared state is the private C locale that ParseDouble uses.
 */
#include "framework/core/system_utilities.h"

#include "framework/core/interface_locale.h"
#include "framework/core/lang_resource_manager.h"
#include "framework/core/process_start.h"

#include "platform/registry/registry.h"
#include "platform/resources/resource_lookup.h"
#include "platform/winapi/lang_id.h"

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <fcntl.h>
#include <locale.h>
#include <unistd.h>

namespace {

// Thrown as a long by GetComServerPath. The value goes through int32_t first, so it keeps its sign
// when widened.
constexpr long kEFail = static_cast<long>(static_cast<int32_t>(0x80004005u));

// A "C" locale object of our own, so number conversion never depends on the
// process's locale, whoever set it.
locale_t cNumericLocale()
{
    // Created once and never freed. strtod_l reads with it, so '.' is always the decimal point of
    // the ASCII copy that ParseDouble builds.
    static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

bool isBlankOrTab(QChar c)
{
    return c == u' ' || c == u'\t';
}

} // namespace

QString GetSettingsSection()
{
    return QStringLiteral("Settings");
}

uint32_t GetRegistryDword(const QString& subkey, const QString& valueName, uint32_t defaultValue)
{
    // The current user wins over the local machine; the default applies only when neither hive has
    // the DWORD.
    if (auto v = Registry::dwordValue(Registry::Hive::CurrentUser, subkey, valueName))
        return *v;
    if (auto v = Registry::dwordValue(Registry::Hive::LocalMachine, subkey, valueName))
        return *v;
    return defaultValue;
}

QString GetRegistryString(const QString& subkey, const QString& valueName, const QString& defaultValue)
{
    // Only the local machine hive is read here, unlike GetRegistryDword.
    const auto v = Registry::value(Registry::Hive::LocalMachine, subkey, valueName);
    if (!v || (v->type != Registry::ValueType::String && v->type != Registry::ValueType::ExpandString))
        return defaultValue;
    const qsizetype zero = v->text.indexOf(QChar(0));
    // Text with an embedded NUL is cut there.
    return zero >= 0 ? v->text.left(zero) : v->text;
}

QString GetComServerPath(const QUuid& classId, bool checkExistence)
{
    const QString classKey = QStringLiteral("CLSID\\") + classId.toString(QUuid::WithBraces).toUpper();
    if (!Registry::keyExists(Registry::Hive::ClassesRoot, classKey))
        throw kEFail;
    // The first of these subkeys that exists decides. If its default value is missing or not a
    // string, the call throws rather than trying the next subkey.
    for (const char* sub : {"InprocServer32", "InprocHandler32", "LocalServer32"}) {
        const QString key = classKey + u'\\' + QLatin1String(sub);
        if (!Registry::keyExists(Registry::Hive::ClassesRoot, key))
            continue;
        const auto v = Registry::value(Registry::Hive::ClassesRoot, key, QString());
        if (!v || v->type != Registry::ValueType::String)
            throw kEFail;
        // With checkExistence, a named but missing file gives the empty path instead of throwing.
        // An empty value is returned as it is.
        if (checkExistence && !v->text.isEmpty() && !QFile::exists(v->text))
            return QString();
        return v->text;
    }
    throw kEFail;
}

bool CheckAccess(const QString& path, uint32_t desiredAccess)
{
    using namespace FileAccess;
    if (path.isEmpty())
        return false;
    int mode = 0;
    // Specific and generic flags fold into POSIX bits; GenericAll asks for all three.
    if (desiredAccess & (ReadData | ReadEa | GenericRead | GenericAll))
        mode |= R_OK;
    if (desiredAccess & (WriteData | AppendData | WriteEa | WriteAttributes | GenericWrite | GenericAll))
        mode |= W_OK;
    if (desiredAccess & (Execute | GenericExecute | GenericAll))
        mode |= X_OK;
    const QByteArray native = QFile::encodeName(path);
    // With no flags mapped, only existence is checked. AT_EACCESS checks with the effective ids.
    return faccessat(AT_FDCWD, native.constData(), mode == 0 ? F_OK : mode, AT_EACCESS) == 0;
}

bool CanAccessFile(const QString& path, uint32_t desiredAccess)
{
    return CheckAccess(path, desiredAccess);
}

bool RunExecutable(const QString& executable, const QStringList& arguments, bool elevate)
{
    if (executable.isEmpty())
        return false;
    if (!elevate)
        return StartProcess(QStringList{executable} + arguments, false).started;
    const QString pkexec = QStandardPaths::findExecutable(QStringLiteral("pkexec"));
    if (pkexec.isEmpty())
        return false;
    // The elevated start runs pkexec with the program as its first argument. Without pkexec on the
    // path the call returns false and starts nothing.
    return StartProcess(QStringList{pkexec, executable} + arguments, false).started;
}

bool RunOwnExecutable(const QStringList& arguments, bool elevate)
{
    return RunExecutable(QCoreApplication::applicationFilePath(), arguments, elevate);
}

QString MakeGuidName(const QString& prefix)
{
    const QUuid g = QUuid::createUuid();
    // 32 upper-case hex digits after the prefix, with no braces or dashes.
    return prefix
        + QString::asprintf("%08X%04X%04X%02X%02X%02X%02X%02X%02X%02X%02X", g.data1, g.data2, g.data3,
                            g.data4[0], g.data4[1], g.data4[2], g.data4[3], g.data4[4], g.data4[5],
                            g.data4[6], g.data4[7]);
}

QString FormatWithLanguageAbbrev(const QString& format, const QString& abbreviation)
{
    QString text = format;
    const qsizetype at = text.indexOf(QLatin1String("%s"));
    // Only the first "%s" is replaced; a format without one comes back unchanged.
    if (at >= 0)
        text.replace(at, 2, abbreviation);
    return text;
}

QString FormatWithLanguageAbbrev(const QString& format)
{
    // The language of the locale the language resource manager set.
    const WinApi::LanguageInfo info = WinApi::localeInfo(GetLangResourceManager().GetLocale());
    // The abbreviation is capped at 19 characters.
    return FormatWithLanguageAbbrev(format, info.abbreviation.left(19));
}

qsizetype ParseDouble(const QString& text, double& value, bool& overflow)
{
    return ParseDouble(text, value, overflow, CInterfaceLocale::Numbers());
}

qsizetype ParseDouble(const QString& text, double& value, bool& overflow, const QLocale& locale)
{
    value = 0;
    overflow = false;
    const qsizetype n = text.size();
    qsizetype i = 0;
    // Blanks and tabs are skipped first, then any other white space. On failure the returned
    // length covers only the blanks and tabs.
    while (i < n && isBlankOrTab(text[i]))
        ++i;
    const qsizetype blanksEnd = i;
    while (i < n && text[i].isSpace())
        ++i;

    const QString point = locale.decimalPoint();
    QByteArray ascii;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        ascii += static_cast<char>(text[i++].unicode());
    qsizetype digits = 0;
    auto takeDigits = [&] {
        while (i < n && text[i] >= u'0' && text[i] <= u'9') {
            ascii += static_cast<char>(text[i++].unicode());
            ++digits;
        }
    };
    takeDigits();
    // The locale's decimal point is matched in the text but written as '.' into the ASCII copy.
    // Example with a comma locale: " 1,5e3x" builds "1.5e3", gives 1500, and returns 6, stopping
    // at x.
    if (!point.isEmpty() && QStringView(text).mid(i).startsWith(point)) {
        const qsizetype before = digits;
        const qsizetype pointAt = i;
        i += point.size();
        ascii += '.';
        takeDigits();
        // A point with no digits on either side is no number; "5." keeps its point and ".5" needs
        // no leading digit.
        if (digits == before && before == 0)
            i = pointAt; // a lone point is no number
    }
    if (digits == 0) {
        value = 0;
        // Nothing parsed: the value is 0 and the length ends after the leading blanks and tabs,
        // before any other white space.
        return blanksEnd;
    }
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        QByteArray exponent = "e";
        if (j < n && (text[j] == u'+' || text[j] == u'-'))
            exponent += static_cast<char>(text[j++].unicode());
        const qsizetype firstDigit = j;
        while (j < n && text[j] >= u'0' && text[j] <= u'9')
            exponent += static_cast<char>(text[j++].unicode());
        // An exponent marker without digits ("2e", "2e+") is left unread, so the returned length
        // stops before the e.
        if (j > firstDigit) {
            ascii += exponent;
            i = j;
        }
    }
    errno = 0;
    value = strtod_l(ascii.constData(), nullptr, cNumericLocale());
    // ERANGE covers underflow as well as overflow.
    overflow = errno == ERANGE;
    // Trailing blanks and tabs count as consumed in the returned length.
    while (i < n && isBlankOrTab(text[i]))
        ++i;
    return i;
}

QString FormatSeconds(int seconds)
{
    // Example: 3725 gives 1:02:05, while 125 gives 02:05 with no hour field.
    const int hours = seconds / 3600;
    const int minutes = seconds / 60 % 60;
    const int secs = seconds % 60;
    if (seconds >= 3600)
        return QString::asprintf("%d:%02d:%02d", hours, minutes, secs);
    return QString::asprintf("%02d:%02d", minutes, secs);
}

QString FormatDoubleG(double value)
{
    QString text = QString::asprintf("%g", value);
    const QString point = CInterfaceLocale::Numbers().decimalPoint();
    // The '.' in the formatted text is swapped for the interface locale's decimal point.
    if (point != QLatin1String("."))
        text.replace(u'.', point);
    return text;
}

QByteArray LoadMetaFileResource(uint id)
{
    constexpr uint16_t kMetaFileType = 300;
    constexpr qsizetype kPlaceableHeader = 22;
    const auto data = Resources::ResourceLookup::current().custom(QString::number(id), kMetaFileType);
    if (!data)
        return QByteArray();
    // A resource that starts with these bytes loses its first kPlaceableHeader bytes; any other is
    // returned whole.
    if (data->startsWith(QByteArrayLiteral("\xD7\xCD\xC6")))
        return data->mid(kPlaceableHeader);
    return *data;
}
