#pragma once

// Guidescope's command line: the package path, "ctx", "item", "pid", "exit"
// and "lang". Its five switches replace the suite's table in this program,
// so every switch of that table is unknown here.

#include "framework/core/command_line_info.h"

#include <QString>

#include <cstdint>

namespace GuidescopeSwitch {
inline constexpr uint32_t Context = 101;
inline constexpr uint32_t Item = 102;
inline constexpr uint32_t ProcessId = 103;
inline constexpr uint32_t Exit = 104;
inline constexpr uint32_t Lang = 116;
} // namespace GuidescopeSwitch

class CMyCommandLine : public CCommandLineInfo
{
public:
    CMyCommandLine();

    // The five rows; they live as long as the process.
    static SwitchTable GuidescopeSwitchTable();

    bool OnSwitch(uint32_t identifier, const QString& value) override;
    void OnUnmatchedSwitch(const QString& argument) override;
    void OnMissingValue(const QString& argument) override;

    // Back to the state of a new object, before a forwarded line is parsed.
    void Reset();

    // The value of "lang", empty when it was not given.
    QString Language() const;
    // "<topic>?<suffix>" split at the first "?".
    void SplitTopic(QString& topic, QString& suffix) const;

    QString m_context;
    QString m_topic;
    int32_t m_processId = 0;
    bool m_exit = false;
    // The switch that made the parse fail: one not in the table, or one
    // standing last without its value. Empty when the parse failed for
    // another reason (a response file, which told the person itself).
    QString m_badSwitch;
};
