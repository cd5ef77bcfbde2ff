#pragma once

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <cstdint>

// Free functions over the system's services, shared by all programs. None
// keeps state between calls.

// The profile section "Settings".
QString GetSettingsSection();

// A REG_DWORD value of the subkey under HKCU, else under HKLM (there too only
// a REG_DWORD counts); the default when neither has one.
uint32_t GetRegistryDword(const QString& subkey, const QString& valueName, uint32_t defaultValue);

// A REG_SZ or REG_EXPAND_SZ value (unexpanded) of the subkey under HKLM, cut
// at its first zero character; the default otherwise.
QString GetRegistryString(const QString& subkey, const QString& valueName, const QString& defaultValue = {});

// The file that serves a COM class, from HKCR "CLSID\{...}" and its
// "InprocServer32", "InprocHandler32" or "LocalServer32" subkey. With
// checkExistence, a path whose file does not exist gives the empty text.
// Every failure throws E_FAIL as a long (no server is registered here, so
// callers normally get that).
QString GetComServerPath(const QUuid& classId, bool checkExistence);

// Access rights as the callers name them.
namespace FileAccess {
inline constexpr uint32_t ReadData = 0x0001;
inline constexpr uint32_t WriteData = 0x0002;
inline constexpr uint32_t AppendData = 0x0004;
inline constexpr uint32_t ReadEa = 0x0008;
inline constexpr uint32_t WriteEa = 0x0010;
inline constexpr uint32_t Execute = 0x0020;
inline constexpr uint32_t ReadAttributes = 0x0080;
inline constexpr uint32_t WriteAttributes = 0x0100;
inline constexpr uint32_t Delete = 0x10000;
inline constexpr uint32_t ReadControl = 0x20000;
inline constexpr uint32_t Synchronize = 0x100000;
inline constexpr uint32_t GenericAll = 0x10000000;
inline constexpr uint32_t GenericExecute = 0x20000000;
inline constexpr uint32_t GenericWrite = 0x40000000;
inline constexpr uint32_t GenericRead = 0x80000000;
inline constexpr uint32_t FileGenericWrite = 0x120116;
inline constexpr uint32_t FileAllAccess = 0x1F01FF;
} // namespace FileAccess

// Whether the process, with its effective user and group, may use the file or
// folder with the desired access (read, write and execute rights as above;
// rights with no counterpart here, such as reading the attributes, need
// nothing). False on every failure.
bool CheckAccess(const QString& path, uint32_t desiredAccess);
bool CanAccessFile(const QString& path, uint32_t desiredAccess);

// Starts the program's own executable with the arguments, without waiting.
// With elevate it runs through pkexec, and gives false when there is none.
bool RunOwnExecutable(const QStringList& arguments, bool elevate);
// The same for a given executable (what RunOwnExecutable uses).
bool RunExecutable(const QString& executable, const QStringList& arguments, bool elevate);

// The prefix and a new GUID as 32 upper-case hexadecimal digits.
QString MakeGuidName(const QString& prefix);

// The format with its first "%s" replaced, as text, by the user-interface
// language's abbreviation ("ENU", "DEU"). Nothing else in the format is
// interpreted.
QString FormatWithLanguageAbbrev(const QString& format);
QString FormatWithLanguageAbbrev(const QString& format, const QString& abbreviation);

// Reads a number in the user-interface number locale (or the given one):
// leading white space skipped, sign, digits with the locale's decimal point,
// exponent. Returns the position after the number and after the blanks and
// tabs that follow it; without a number the value is 0 and the position is
// after the leading blanks and tabs. overflow is set on a range error.
qsizetype ParseDouble(const QString& text, double& value, bool& overflow);
qsizetype ParseDouble(const QString& text, double& value, bool& overflow, const QLocale& locale);

// "h:mm:ss" with at least one hour, else "mm:ss".
QString FormatSeconds(int seconds);

// "%lg" of the C run time: up to six significant digits, no trailing zeros.
QString FormatDoubleG(double value);

// The metafile data of the custom resource (type 300) with the id, without a
// placeable header; empty when the resource is missing.
QByteArray LoadMetaFileResource(uint id);
