/*
 * Defines the user tool and the storage of tool lists. Each CUserTool writes and reads its fields
 * through the framework archive. UserToolStore turns a whole list into archive bytes and back, and
 * LoadState and SaveState keep those bytes in a binary registry value. Loading goes through a
 * class registry that accepts only CUserTool at schema 1.
 */
#include "framework/core/user_tool.h"

#include "framework/core/command_macros.h"
#include "platform/archive/archive.h"
#include "platform/registry/registry.h"

#include <QBuffer>

namespace {

const QString kToolsValue = QStringLiteral("Tools");

// Only tools can come out of a stored tool list.
const ArchiveClassRegistry& ToolClasses()
{
    // Built once and never freed, so the reference handed out stays valid for the rest of the
    // process.
    static const ArchiveClassRegistry* classes = [] {
        auto* registry = new ArchiveClassRegistry;
        registry->add<CUserTool>([](uint16_t schema) { return schema == 1; });
        return registry;
    }();
    return *classes;
}

std::optional<UserToolList> LoadFrom(Registry::Hive hive, const QString& key)
{
    const std::optional<Registry::Value> value = Registry::value(hive, key, kToolsValue);
    // A missing value, a value of another type and bytes that fail to load all give nullopt, which
    // sends LoadState on to the next hive.
    if (!value || value->type != Registry::ValueType::Binary)
        return std::nullopt;
    return UserToolStore::Load(value->bytes);
}

} // namespace

void CUserTool::SetCommand(const QString& command)
{
    // An unchanged command leaves the revision alone, so icon holders reload only on a real
    // change.
    if (command == m_strCommand)
        return;
    m_strCommand = command;
    ++m_commandRevision;
}

void CUserTool::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteString(m_strLabel);
        ar.WriteString(m_strCommand);
        ar.WriteString(m_strArguments);
        ar.WriteByte(m_bPromptForArguments ? 1 : 0);
        ar.WriteString(m_strInitialDirectory);
        ar.WriteDWord(m_uiCmdId);
        return;
    }
    m_strLabel = ar.ReadString();
    // Goes through SetCommand, so reading a different command bumps the revision just as an edit
    // would.
    SetCommand(ar.ReadString());
    m_strArguments = ar.ReadString();
    m_bPromptForArguments = ar.ReadByte() != 0;
    m_strInitialDirectory = ar.ReadString();
    m_uiCmdId = ar.ReadDWord();
}

CUserTool::Launch CUserTool::Expand(const QString& documentPath) const
{
    Launch launch;
    launch.command = m_strCommand;
    ExpandToolMacros(launch.command, documentPath);
    launch.initialFolder = m_strInitialDirectory;
    ExpandToolMacros(launch.initialFolder, documentPath);
    launch.arguments = ExpandArguments(m_strArguments, documentPath);
    return launch;
}

bool CUserTool::operator==(const CUserTool& other) const
{
    // The command revision is not compared, so two tools with the same fields are equal however
    // often their commands were set.
    return m_strLabel == other.m_strLabel && m_strCommand == other.m_strCommand
           && m_strArguments == other.m_strArguments && m_strInitialDirectory == other.m_strInitialDirectory
           && m_bPromptForArguments == other.m_bPromptForArguments && m_uiCmdId == other.m_uiCmdId;
}

namespace UserToolStore {

QByteArray Store(const UserToolList& tools)
{
    QByteArray bytes;
    CArchive ar(&bytes);
    ar.WriteObjectArray(tools);
    return bytes;
}

std::optional<UserToolList> Load(const QByteArray& bytes, QString* error)
{
    try {
        CArchive ar(bytes);
        ar.SetClassRegistry(&ToolClasses());
        UserToolList tools = ar.ReadObjectArray<CUserTool>();
        // A null entry is no tool.
        std::erase(tools, nullptr);
        // Example: an archive of 60 tools yields its first 49.
        if (tools.size() > size_t(MaxTools))
            tools.resize(size_t(MaxTools));
        return tools;
    } catch (const CArchiveException& e) {
        if (error)
            *error = e.message();
        return std::nullopt;
    }
}

QString KeyPath(const QString& profileKey)
{
    return profileKey + QStringLiteral("\\UserTools");
}

UserToolList LoadState(const QString& profileKey)
{
    const QString key = KeyPath(profileKey);
    for (const auto hive : {Registry::Hive::CurrentUser, Registry::Hive::LocalMachine}) {
        if (std::optional<UserToolList> tools = LoadFrom(hive, key))
            return std::move(*tools);
    }
    return {};
}

bool SaveState(const QString& profileKey, const UserToolList& tools)
{
    // True only when the registry reports Ok; the list in memory is unchanged either way.
    return Registry::setValue(Registry::Hive::CurrentUser, KeyPath(profileKey), kToolsValue,
                              Registry::Value::fromBinary(Store(tools)))
           == Registry::Status::Ok;
}

UserToolList Clone(const UserToolList& tools)
{
    UserToolList copies;
    copies.reserve(tools.size());
    // make_shared copies each tool through its copy constructor, so edits to a copy never reach
    // the original's shared object.
    for (const auto& tool : tools)
        copies.push_back(std::make_shared<CUserTool>(*tool));
    return copies;
}

} // namespace UserToolStore
