/*
 * Writes a whole compound-file image through QSaveFile, so the file at path is replaced only when
 * every byte was written and commit succeeded.
 */
#include "platform/storage/save_image.h"

#include <QSaveFile>

StorageError saveImage(const QString& path, const QByteArray& image)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(image) != image.size() || !file.commit())
        return StorageError::make(StorageHr::WriteFault, QStringLiteral("\"%1\" cannot be saved: %2").arg(path, file.errorString()));
    return StorageError::success();
}
