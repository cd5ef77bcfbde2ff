/*
 * Refuses files ending in "tmp" or "form" in any letter case, and folders named "__BACKUP__", when
 * packing.
 */
#include "model/course/ims_file_notifier.h"

#include <QFileInfo>

bool CImsFileNotifier::OnFile(const QString& filePath)
{
    const QString extension = QFileInfo(filePath).suffix().toLower();
    return extension != u"tmp" && extension != u"form";
}

bool CImsFileNotifier::AcceptFolder(const QString&, const QString& folderName)
{
    return folderName.compare(u"__BACKUP__", Qt::CaseInsensitive) != 0;
}
