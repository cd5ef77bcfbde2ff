#pragma once

// The suite's command-line information: the fields the class layer's
// shell-command processing reads, and a map of every other switch with its
// value, which programs query by the switch's name as the table writes it
// ("lang", "preview", "debug", "workspace", program-specific ones).

#include "framework/core/command_line_parser.h"

#include <QHash>
#include <QString>

#include <optional>

class CCommandLineInfo : public CCommandLineParser
{
public:
    enum ShellCommand : int {
        FileNew = 0,
        FileOpen = 1,
        FilePrint = 2,
        FilePrintTo = 3,
        FileDDE = 4,
        AppRegister = 5,
        AppUnregister = 6,
    };

    // An empty table means the parser's process-wide default table.
    explicit CCommandLineInfo(SwitchTable table = {});
    ~CCommandLineInfo() override;

    bool OnSwitch(uint32_t identifier, const QString& value) override;
    void OnFileName(const QString& argument) override;
    bool OnEnd() override;
    SwitchTable GetSwitchTable() const override;

    // Back to the fields of a new object, for a program that parses one
    // command line after another with the same object.
    void Reset();

    // The value stored for a switch (empty for one without value), or
    // nothing when the switch was not given.
    std::optional<QString> SwitchValue(const QString& name) const;
    bool HasSwitch(const QString& name) const { return m_switches.contains(name); }
    const QHash<QString, QString>& SwitchMap() const { return m_switches; }

    int m_nShellCommand = FileNew;
    bool m_bShowSplash = true;
    bool m_bRunEmbedded = false;
    bool m_bRunAutomated = false;
    bool m_bRegisterPerUser = false;
    QString m_strFileName;
    QString m_strPrinterName;
    QString m_strDriverName;
    QString m_strPortName;

private:
    QHash<QString, QString> m_switches;
    bool m_haveFileName = false;
};
