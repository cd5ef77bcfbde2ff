#pragma once

// The chart's enhanced metafile: a recording made on a metafile device for a
// frame in 0.01 mm, kept as bytes once closed, saved to a file or put on the
// clipboard. Nothing here shows anything: what failed comes back to the
// caller, who tells the user.

#include "framework/core/file_exception.h"
#include "platform/emf/emf_paint_device.h"

#include <QByteArray>
#include <QRect>
#include <QString>

#include <memory>
#include <optional>

class QMimeData;

// The recording device: what the chart draws on with a QPainter. Its pixels
// per inch start at the screen's and can be set (SetLogPixels).
class CEnhMetaFileDC : public Emf::EmfPaintDevice
{
public:
    using Emf::EmfPaintDevice::EmfPaintDevice;
};

class CEnhMetaFile
{
public:
    // Screen sizes come from the primary screen when there is one.
    CEnhMetaFile();
    ~CEnhMetaFile();
    CEnhMetaFile(const CEnhMetaFile&) = delete;
    CEnhMetaFile& operator=(const CEnhMetaFile&) = delete;

    // Starts a recording for the frame (0.01 mm); the reference device is
    // the screen when none is given. Null when no metafile can be made: the
    // frame is inverted, or there is no device to make it for.
    CEnhMetaFileDC* Create(const WinApi::RECT& frame, const Emf::EmfReference* reference = nullptr,
                           const QString& description = QString());
    // The frame in screen pixels: x times the screen's pixel width divided
    // by its width in 0.01 mm, y likewise.
    WinApi::RECT FrameToPixels(const WinApi::RECT& frame) const;
    // Ends the recording and keeps its metafile in place of an earlier one.
    void Close();
    // Ends a recording without keeping it, drops the kept metafile and the frame.
    void Reset();
    // The kept metafile's bytes; the object forgets them.
    QByteArray Detach();
    bool HasMetaFile() const { return !m_metaFile.isEmpty(); }
    const QByteArray& GetMetaFile() const { return m_metaFile; }
    CEnhMetaFileDC* GetDC() const { return m_dc.get(); }
    const WinApi::RECT& GetFrame() const { return m_frame; }

    enum class SaveResult { Saved, FileError, WriteError };
    // Writes the kept metafile to the file through the suite's save helper:
    // the old file stays whole whenever this fails. A file that cannot be
    // opened or committed gives FileError with the cause in *error; a failed
    // write gives WriteError. The metafile stays with the object.
    SaveResult SaveToFile(const QString& path, CFileException* error = nullptr) const;

    // The clipboard forms of the kept metafile ("image/emf" and its alias
    // "image/x-emf"), detached from the object; null when there is none. The
    // caller may add forms before it hands the data to the clipboard.
    std::unique_ptr<QMimeData> DetachToMimeData();
    // Puts them on the clipboard; false when there is no metafile or no clipboard.
    bool CopyToClipboard();

    // Screen sizes: in 0.01 mm and in pixels.
    QSize m_screenHimetric;
    QSize m_screenPixels;
    QString m_strDescription;

private:
    WinApi::RECT m_frame{};
    QByteArray m_metaFile;
    std::unique_ptr<CEnhMetaFileDC> m_dc;
};
