#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace TestSupport {

// Name of the environment variable that moves the whole registry.
inline constexpr const char* kRegistryDirVariable = "TESSALY_REGISTRY_DIR";

// Points the registry at a fresh, empty temporary folder for its lifetime and
// restores the previous folder afterwards. The test main already does this once
// per test program; tests that need an untouched registry make their own.
class ScopedRegistry
{
public:
    ScopedRegistry();
    ~ScopedRegistry();
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
    bool m_hadPrevious = false;
};

// Folder of hand-written fixtures (tests/data).
QString dataPath(const QString& relative = {});

// Writes the bytes to the file, making its folders; false when that fails.
bool writeFile(const QString& path, const QByteArray& bytes);

// Every file below the folder, relative with "/", sorted; links to folders
// are not followed.
QStringList filesBelow(const QString& folder);

} // namespace TestSupport
