#pragma once

// A small table-driven command-line parser. Switches begin with "/" or "-"
// and are looked up without regard to case in a table of rows {name,
// identifier, takes value}. An argument beginning with "/" whose rest holds
// another "/", or that names an existing file or folder, is a file name, not
// a switch. An argument "@<path>" names a response file whose tokens are
// parsed as if they stood on the command line.

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <span>

struct SwitchTableRow
{
    QStringView name;      // without prefix
    uint32_t identifier;   // passed to OnSwitch
    bool takesValue;       // the next argument is the switch's value
};

using SwitchTable = std::span<const SwitchTableRow>;

// Identifiers of the suite's default table.
namespace SwitchId {
inline constexpr uint32_t PrintTo = 100;
inline constexpr uint32_t Print = 101;
inline constexpr uint32_t Register = 102;
inline constexpr uint32_t Regserver = 103;
inline constexpr uint32_t RegisterPerUser = 104;
inline constexpr uint32_t RegserverPerUser = 105;
inline constexpr uint32_t Unregister = 106;
inline constexpr uint32_t Unregserver = 107;
inline constexpr uint32_t UnregisterPerUser = 108;
inline constexpr uint32_t UnregserverPerUser = 109;
inline constexpr uint32_t Dde = 110;
inline constexpr uint32_t Embedding = 111;
inline constexpr uint32_t Automation = 112;
inline constexpr uint32_t NoLogo = 113;
inline constexpr uint32_t Preview = 114;
inline constexpr uint32_t Debug = 115;
inline constexpr uint32_t Lang = 116;
inline constexpr uint32_t Workspace = 117;
} // namespace SwitchId

class CCommandLineParser
{
public:
    // An empty table (no data) means none was given.
    explicit CCommandLineParser(SwitchTable table = {});
    virtual ~CCommandLineParser();

    // A known switch with its value (empty for switches without one). False
    // ends the parse with false.
    virtual bool OnSwitch(uint32_t identifier, const QString& value);
    virtual void OnFileName(const QString& argument);
    // A switch that the table does not hold; the parse then fails.
    virtual void OnUnmatchedSwitch(const QString& argument);
    // A switch that takes a value but stands last; the parse then fails.
    virtual void OnMissingValue(const QString& argument);
    // Runs after a successful pass over the arguments; its result is Parse's.
    virtual bool OnEnd();
    virtual SwitchTable GetSwitchTable() const;

    // Parses arguments from index 1 on (index 0 is the program). The list of
    // collected arguments starts empty on every call. A response file that
    // cannot be read is reported (the framework's file-error message) and
    // gives false without OnEnd.
    bool Parse(const QStringList& argv);
    // Splits a whole command line (program first) by the Windows rules, then
    // parses it as above.
    bool Parse(const QString& commandLine);
    // Walks the collected arguments; false on an unknown switch, a missing
    // value or a false OnSwitch.
    bool ParseArguments();

    const QStringList& Arguments() const { return m_arguments; }
    // The switch being handled, as typed, without its prefix.
    const QString& CurrentSwitch() const { return m_currentSwitch; }
    // The name of the table row that matched it.
    QString CurrentSwitchName() const { return m_currentSwitchName.toString(); }

    // True when the argument is a switch rather than a file name.
    static bool IsSwitch(const QString& argument);

    // The suite's table: "pt", "p", "Register" ... "workspace" (100 to 117).
    static SwitchTable SuiteSwitchTable();
    // The table that parsers built without one use. It is process-wide: a
    // program with switches of its own may make its table the default before
    // anything parses. The table must live as long as it is the default.
    static SwitchTable DefaultSwitchTable();
    static void SetDefaultSwitchTable(SwitchTable table);
    // Makes the suite's table the default again.
    static void ResetDefaultSwitchTable();

    // Splits the text of a response file into tokens: blanks and control
    // characters 9 to 13 separate them, double quotes group, a token that
    // would begin with ";" starts a comment running to the line end. False
    // (with the tokens read so far) when a quoted token runs into a line end
    // or the end of the text.
    static bool TokenizeResponseText(QStringView text, QStringList& tokens);
    // The text of a response file: by its byte-order mark (UTF-8, UTF-16 LE
    // or BE; the mark dropped), else 8-bit in the ANSI code page; it ends at
    // the first NUL character.
    static QString DecodeResponseFile(const QByteArray& bytes);

private:
    bool ReadResponseFile(const QString& path);

    SwitchTable m_table;
    QStringList m_arguments;
    QString m_currentSwitch;
    QStringView m_currentSwitchName;
};
