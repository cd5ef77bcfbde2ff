/*
 * Holds one metafile recording at a time: Create makes the device, the caller paints on it, and
 * Close keeps the bytes that Finish returns. Detach, DetachToMimeData and CopyToClipboard hand
 * those bytes out and clear them, while SaveToFile leaves them in place. The screen sizes, read
 * once in the constructor, serve as the default reference device in Create and as the scale in
 * FrameToPixels.
 */
#include "gridwright/model/enh_meta_file.h"

#include "framework/core/save_file.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QScreen>

CEnhMetaFile::CEnhMetaFile()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        m_screenPixels = screen->size();
        const QSizeF mm = screen->physicalSize();
        // physicalSize is in millimetres, so times 100 gives 0.01 mm; 527.0 mm becomes 52700.
        m_screenHimetric = QSize(qRound(mm.width() * 100), qRound(mm.height() * 100));
    }
}

CEnhMetaFile::~CEnhMetaFile()
{
    Reset();
}

CEnhMetaFileDC* CEnhMetaFile::Create(const WinApi::RECT& frame, const Emf::EmfReference* reference,
                                     const QString& description)
{
    Emf::EmfReference device;
    if (reference) {
        device = *reference;
    } else {
        device.pixels = m_screenPixels;
        // Integer division turns 0.01 mm back into whole millimetres, dropping any fraction.
        device.millimetres = m_screenHimetric / 100;
    }
    // Without a primary screen the stored sizes stay empty, so Create fails unless a reference
    // device is passed.
    if (frame.right < frame.left || frame.bottom < frame.top || device.pixels.isEmpty()
        || device.millimetres.isEmpty())
        return nullptr;
    // Replacing m_dc destroys any recording still open without calling Finish, so its drawing is
    // not kept.
    m_dc = std::make_unique<CEnhMetaFileDC>(frame, device, description);
    m_frame = frame;
    m_strDescription = description;
    return m_dc.get();
}

WinApi::RECT CEnhMetaFile::FrameToPixels(const WinApi::RECT& frame) const
{
    auto scale = [](int32_t v, int pixels, int himetric) {
        // Widened to 64 bits before multiplying; v 1000 with 1920 pixels over 52700 gives 1920000
        // / 52700 = 36.
        return himetric > 0 ? int32_t((int64_t(v) * pixels) / himetric) : 0;
    };
    const int w = m_screenPixels.width(), h = m_screenPixels.height();
    const int wh = m_screenHimetric.width(), hh = m_screenHimetric.height();
    return {scale(frame.left, w, wh), scale(frame.top, h, hh), scale(frame.right, w, wh), scale(frame.bottom, h, hh)};
}

void CEnhMetaFile::Close()
{
    if (!m_dc)
        return;
    QByteArray bytes = m_dc->Finish();
    m_dc.reset();
    // An empty result from Finish leaves the previously kept metafile in place.
    if (!bytes.isEmpty())
        m_metaFile = std::move(bytes);
}

void CEnhMetaFile::Reset()
{
    m_dc.reset();
    m_metaFile.clear();
    m_frame = {};
}

QByteArray CEnhMetaFile::Detach()
{
    return std::exchange(m_metaFile, QByteArray());
}

CEnhMetaFile::SaveResult CEnhMetaFile::SaveToFile(const QString& path, CFileException* error) const
{
    SafeSave::SaveFile file(path);
    CFileException failure;
    if (!OpenSaveFile(file, &failure)) {
        if (error)
            *error = failure;
        return SaveResult::FileError;
    }
    if (file.write(m_metaFile) != m_metaFile.size()) {
        file.cancelWriting();
        return SaveResult::WriteError;
    }
    if (!CommitSaveFile(file, &failure)) {
        if (error)
            *error = failure;
        return SaveResult::FileError;
    }
    return SaveResult::Saved;
}

std::unique_ptr<QMimeData> CEnhMetaFile::DetachToMimeData()
{
    if (m_metaFile.isEmpty())
        return nullptr;
    auto data = std::make_unique<QMimeData>();
    const QByteArray bytes = Detach();
    data->setData(QStringLiteral("image/emf"), bytes);
    data->setData(QStringLiteral("image/x-emf"), bytes);
    return data;
}

bool CEnhMetaFile::CopyToClipboard()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Checking the metafile here guarantees DetachToMimeData returns non-null below.
    if (!clipboard || m_metaFile.isEmpty())
        return false;
    // setMimeData takes ownership, so the pointer is released to the clipboard.
    clipboard->setMimeData(DetachToMimeData().release());
    return true;
}
