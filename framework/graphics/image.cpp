/*
 * Loads an image file into GImage through QImageReader. The reader's failures are mapped onto the
 * Status codes, and the file's colour profile is either applied or discarded.
 */
#include "framework/graphics/image.h"

#include <QColorSpace>
#include <QFileInfo>
#include <QImageReader>

namespace Gdiplusplus {

bool GImage::LoadFromFile(const QString& fileName, bool useColorManagement)
{
    Dispose();
    const QFileInfo info(fileName);
    if (fileName.isEmpty()) {
        m_status = Status::InvalidParameter;
        return false;
    }
    if (!info.exists()) {
        m_status = Status::FileNotFound;
        return false;
    }
    QImageReader reader(fileName);
    QImage image;
    if (!reader.read(&image)) {
        switch (reader.error()) {
        case QImageReader::FileNotFoundError:
            // The file was seen to exist above, so a not-found error on an unreadable file is
            // reported as AccessDenied.
            m_status = info.isReadable() ? Status::FileNotFound : Status::AccessDenied;
            break;
        case QImageReader::DeviceError:
            m_status = Status::AccessDenied;
            break;
        case QImageReader::UnsupportedFormatError:
        case QImageReader::InvalidDataError:
            m_status = Status::UnknownImageFormat;
            break;
        default:
            m_status = Status::GenericError;
            break;
        }
        return false;
    }
    // Only a valid profile other than sRGB is converted; with colour management off the profile is
    // dropped so the pixels are taken as they are.
    if (useColorManagement && image.colorSpace().isValid() && image.colorSpace() != QColorSpace(QColorSpace::SRgb))
        image.convertToColorSpace(QColorSpace::SRgb);
    else if (!useColorManagement)
        image.setColorSpace(QColorSpace());
    m_image = image;
    m_status = Status::Ok;
    return true;
}

} // namespace Gdiplusplus
