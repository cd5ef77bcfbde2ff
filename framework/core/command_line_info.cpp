/*
 * Turns the parser's callbacks into the shell-command fields and a switch map. OnSwitch sets the
 * command and flags, or stores any other switch under its table name. OnFileName takes the first
 * plain argument as the file, and after a print-to switch the next three as printer, driver and
 * port. OnEnd settles the defaults, and Reset clears everything for another parse.
 */
#include "framework/core/command_line_info.h"

CCommandLineInfo::CCommandLineInfo(SwitchTable table)
    : CCommandLineParser(table)
{
}

CCommandLineInfo::~CCommandLineInfo() = default;

void CCommandLineInfo::Reset()
{
    // Clearing the file-name flag lets the next parse's first plain argument become the file
    // again.
    m_nShellCommand = FileNew;
    m_bShowSplash = true;
    m_bRunEmbedded = false;
    m_bRunAutomated = false;
    m_bRegisterPerUser = false;
    m_strFileName.clear();
    m_strPrinterName.clear();
    m_strDriverName.clear();
    m_strPortName.clear();
    m_switches.clear();
    m_haveFileName = false;
}

SwitchTable CCommandLineInfo::GetSwitchTable() const
{
    // A table without data means none was given, so the process-wide default, read at each call,
    // is used instead.
    const SwitchTable own = CCommandLineParser::GetSwitchTable();
    return own.data() ? own : DefaultSwitchTable();
}

bool CCommandLineInfo::OnSwitch(uint32_t identifier, const QString& value)
{
    switch (identifier) {
    case SwitchId::PrintTo:
        m_nShellCommand = FilePrintTo;
        break;
    case SwitchId::Print:
        m_nShellCommand = FilePrint;
        break;
    case SwitchId::Register:
    case SwitchId::Regserver:
        m_nShellCommand = AppRegister;
        break;
    // The per-user forms set the same command as their plain forms, plus the per-user flag.
    case SwitchId::RegisterPerUser:
    case SwitchId::RegserverPerUser:
        m_nShellCommand = AppRegister;
        m_bRegisterPerUser = true;
        break;
    case SwitchId::Unregister:
    case SwitchId::Unregserver:
        m_nShellCommand = AppUnregister;
        break;
    case SwitchId::UnregisterPerUser:
    case SwitchId::UnregserverPerUser:
        m_nShellCommand = AppUnregister;
        m_bRegisterPerUser = true;
        break;
    case SwitchId::Dde:
        m_nShellCommand = FileDDE;
        break;
    case SwitchId::Embedding:
        m_bRunEmbedded = true;
        m_bShowSplash = false;
        break;
    case SwitchId::Automation:
        m_bRunAutomated = true;
        m_bShowSplash = false;
        break;
    case SwitchId::NoLogo:
        m_bShowSplash = false;
        break;
    default:
        // "preview", "debug", "lang", "workspace" and a program's own
        // switches: kept under the name the table gives them.
        m_switches.insert(CurrentSwitchName(), value);
        break;
    }
    return true;
}

void CCommandLineInfo::OnFileName(const QString& argument)
{
    // Only the first plain argument is the file. For "/pt a.doc P D port", the next three fill
    // printer, driver and port in order, and a fifth is dropped.
    if (!m_haveFileName) {
        m_strFileName = argument;
        m_haveFileName = true;
        return;
    }
    if (m_nShellCommand != FilePrintTo)
        return;
    if (m_strPrinterName.isEmpty())
        m_strPrinterName = argument;
    else if (m_strDriverName.isEmpty())
        m_strDriverName = argument;
    else if (m_strPortName.isEmpty())
        m_strPortName = argument;
}

bool CCommandLineInfo::OnEnd()
{
    // A file name with no command switch means open it; a print switch keeps its own command.
    if (m_nShellCommand == FileNew && !m_strFileName.isEmpty())
        m_nShellCommand = FileOpen;
    if (m_bRunEmbedded || m_bRunAutomated)
        m_bShowSplash = false;
    return true;
}

std::optional<QString> CCommandLineInfo::SwitchValue(const QString& name) const
{
    // The key is the table's spelling, so "/LANG" is found as "lang"; a switch given twice keeps
    // its last value.
    const auto it = m_switches.constFind(name);
    if (it == m_switches.constEnd())
        return std::nullopt;
    return it.value();
}
