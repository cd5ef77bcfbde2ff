/*
 * Parses Guidescope's command line with its own five-row switch table. It stores the values of
 * ctx, item, pid and exit in fields, and records a bad switch when one is unknown or lacks its
 * value. Reset returns everything to the state of a new object, so a forwarded line can be parsed
 * into the same object.
 */
#include "guidescope/core/my_command_line.h"

#include "platform/winapi/crt_number.h"

#include <array>

namespace {

const std::array<SwitchTableRow, 5> kSwitches{{
    {u"ctx", GuidescopeSwitch::Context, true},
    {u"item", GuidescopeSwitch::Item, true},
    {u"pid", GuidescopeSwitch::ProcessId, true},
    {u"lang", GuidescopeSwitch::Lang, true},
    {u"exit", GuidescopeSwitch::Exit, false},
}};

} // namespace

CMyCommandLine::CMyCommandLine()
    : CCommandLineInfo(GuidescopeSwitchTable())
{
}

SwitchTable CMyCommandLine::GuidescopeSwitchTable()
{
    return kSwitches;
}

bool CMyCommandLine::OnSwitch(uint32_t identifier, const QString& value)
{
    switch (identifier) {
    case GuidescopeSwitch::Context:
        m_context = value;
        return true;
    case GuidescopeSwitch::Item:
        m_topic = value;
        return true;
    case GuidescopeSwitch::ProcessId:
        // Read as the run-time reads a decimal number: 0 for text that is none.
        m_processId = WinApi::wtoi(value);
        return true;
    case GuidescopeSwitch::Exit:
        m_exit = true;
        return true;
    // "lang" has no case here: it reaches the base OnSwitch, and Language reads it back through
    // SwitchValue.
    default:
        return CCommandLineInfo::OnSwitch(identifier, value);
    }
}

void CMyCommandLine::OnUnmatchedSwitch(const QString& argument)
{
    // If more than one bad switch is reported, the last one is kept.
    m_badSwitch = argument;
}

void CMyCommandLine::OnMissingValue(const QString& argument)
{
    m_badSwitch = argument;
}

void CMyCommandLine::Reset()
{
    CCommandLineInfo::Reset();
    m_badSwitch.clear();
    m_context.clear();
    m_topic.clear();
    m_processId = 0;
    m_exit = false;
}

QString CMyCommandLine::Language() const
{
    return SwitchValue(QStringLiteral("lang")).value_or(QString());
}

void CMyCommandLine::SplitTopic(QString& topic, QString& suffix) const
{
    const qsizetype mark = m_topic.indexOf(u'?');
    // "page?x=1?y" splits into "page" and "x=1?y"; with no "?" the suffix is empty.
    topic = mark < 0 ? m_topic : m_topic.left(mark);
    suffix = mark < 0 ? QString() : m_topic.mid(mark + 1);
}
