#pragma once

#include <QImage>
#include <QString>

namespace Gdiplusplus {

// Status codes of the image calls, with the numbers callers compare.
enum class Status : int {
    Ok = 0,
    GenericError = 1,
    InvalidParameter = 2,
    OutOfMemory = 3,
    FileNotFound = 10,
    AccessDenied = 12,
    UnknownImageFormat = 13,
};

// One image and the status of the last call on it.
class GImage
{
public:
    // Drops the image held so far, then loads the file; with
    // useColorManagement an embedded colour profile is applied (the pixels
    // are converted to sRGB), otherwise it is ignored. True when the status
    // is Ok; on failure the object holds no image.
    bool LoadFromFile(const QString& fileName, bool useColorManagement);

    void Dispose() { m_image = QImage(); }
    bool IsEmpty() const { return m_image.isNull(); }
    const QImage& Image() const { return m_image; }
    Status GetLastStatus() const { return m_status; }

private:
    QImage m_image;
    Status m_status = Status::Ok;
};

} // namespace Gdiplusplus
