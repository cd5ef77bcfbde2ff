/*
 * Reads a per-key folder from the profile when built and writes one back in Store. When Store is
 * given no folder, the FileDialogFolderScope member supplies the fallback.
 */
#include "framework/widgets/remembered_folder.h"

#include "platform/classlib/win_app.h"

namespace {

QString readFolder(const QString& key)
{
    const CWinApp* app = AfxGetApp();
    return app && !key.isEmpty() ? app->GetProfileString(CRememberedFolder::Section(), key) : QString();
}

} // namespace

CRememberedFolder::CRememberedFolder(const QString& key)
    : m_key(key)
    , m_remembered(readFolder(key))
    , m_scope(m_remembered)
{
}

QString CRememberedFolder::Section()
{
    return QStringLiteral("Directories");
}

bool CRememberedFolder::Store(const QString& folder)
{
    const QString value = folder.isEmpty() ? m_scope.chosenFolder() : folder;
    CWinApp* app = AfxGetApp();
    if (value.isEmpty() || m_key.isEmpty() || !app)
        return false;
    return app->WriteProfileString(Section(), m_key, value);
}
