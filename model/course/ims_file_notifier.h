#pragma once

// The filter the archive writers consult while a course folder is packed:
// backups ("__BACKUP__", any letter case) stay out of every package, temporary
// files (".tmp") and the formula editor's side files (".form") out of ZIP
// archives (the cabinet writer asks only about folders).

#include "framework/cabinet/zip_file_notifier.h"

class CImsFileNotifier final : public IZipFileNotifier
{
public:
    bool OnFile(const QString& filePath) override;
    bool AcceptFolder(const QString& folderPath, const QString& folderName) override;
    void OnFolderDone(const QString&) override {}
};
