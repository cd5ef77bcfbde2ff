#pragma once

// A user tool of the Tools menu: its menu title, the program or file it
// opens, the arguments, the initial folder and whether the arguments are
// asked for each time, bound to a command id from 12002 to 12050. Command,
// arguments and folder may hold the path macros of command_macros.h.
//
// The tool list is stored as the framework's archive of an object array of
// "CUserTool" objects (schema 1), fields in this order: label, command,
// arguments, prompt flag (one byte), initial folder, command id (32 bits),
// in the registry value "Tools" of the key "UserTools" under the program's
// profile key.

#include "platform/archive/archive_object.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class CUserTool : public CObject
{
public:
    QString m_strLabel;
    QString m_strArguments;
    QString m_strInitialDirectory;
    bool m_bPromptForArguments = false;
    uint32_t m_uiCmdId = 0;

    const QString& GetCommand() const { return m_strCommand; }
    // Setting another command counts as a change of the tool's icon.
    void SetCommand(const QString& command);
    // Grows by one each time the command changes; holders of an icon reload it.
    int GetCommandRevision() const { return m_commandRevision; }

    ArchiveClass GetArchiveClass() const override { return {"CUserTool", 1}; }
    void Serialize(CArchive& ar) override;

    // What running the tool opens, its macros expanded for the document:
    // command and initial folder each as one path, the arguments split by
    // the Windows rules with every part expanded.
    struct Launch
    {
        QString command;
        QStringList arguments;
        QString initialFolder;
    };
    Launch Expand(const QString& documentPath) const;

    bool operator==(const CUserTool& other) const;

private:
    QString m_strCommand;
    int m_commandRevision = 0;
};

using UserToolList = std::vector<std::shared_ptr<CUserTool>>;

namespace UserToolStore {

// The most tools a list holds: commands 12002 to 12050.
inline constexpr int MaxTools = 49;

// The archive of the list, tools in menu order.
QByteArray Store(const UserToolList& tools);
// The list an archive holds, of which the first MaxTools are kept; nullopt
// (with the reason in *error) when the bytes are truncated, name another
// class or schema, or count beyond their data.
std::optional<UserToolList> Load(const QByteArray& bytes, QString* error = nullptr);

// "<profileKey>\UserTools".
QString KeyPath(const QString& profileKey);
// The list stored for the user, else the machine's; empty when neither
// holds a readable one.
UserToolList LoadState(const QString& profileKey);
// Writes the list for the user (the key made when missing).
bool SaveState(const QString& profileKey, const UserToolList& tools);

// Deep copies, so that a dialog can edit without touching the originals.
UserToolList Clone(const UserToolList& tools);

} // namespace UserToolStore
