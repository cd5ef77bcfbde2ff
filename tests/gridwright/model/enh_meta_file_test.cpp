// ctest-label: svgemf
#include "gridwright/model/enh_meta_file.h"

#include "platform/emf/emf_reader.h"
#include "platform/save/safe_save.h"
#include "platform/save/save_write_fault.h"

#include <QFile>
#include <QMimeData>
#include <QPainter>
#include <QTemporaryDir>

#include <cerrno>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A recording device of 1000 by 800 pixels on 250 by 200 mm. Each test below records against it.
const Emf::EmfReference kReference{QSize(1000, 800), QSize(250, 200)};

// A finished recording of one line.
void Record(CEnhMetaFile& metafile)
{
    // The frame passed here comes back unchanged in the header, together with the description.
    CEnhMetaFileDC* dc = metafile.Create({0, 0, 5000, 4000}, &kReference, u"chart"_s);
    // A fatal assertion here returns only from this helper, so each caller checks HasMetaFile or
    // the bytes itself.
    ASSERT_NE(dc, nullptr);
    QPainter p(dc);
    p.drawLine(0, 0, 100, 100);
    p.end();
    metafile.Close();
}

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(EnhMetaFile, RecordsAndKeepsTheMetafileOfTheFrame)
{
    CEnhMetaFile metafile;
    Record(metafile);
    ASSERT_TRUE(metafile.HasMetaFile());
    // Close ends the recording, so there is no drawing device left to hand out.
    EXPECT_EQ(metafile.GetDC(), nullptr);
    Emf::EmfReader reader(metafile.GetMetaFile());
    ASSERT_TRUE(reader.ReadHeader());
    EXPECT_EQ(reader.GetHeader().frame, (WinApi::RECT{0, 0, 5000, 4000}));
    EXPECT_EQ(reader.GetHeader().description, u"chart"_s);

    // Detach hands the bytes over.
    const QByteArray bytes = metafile.Detach();
    EXPECT_FALSE(bytes.isEmpty());
    EXPECT_FALSE(metafile.HasMetaFile());

    // A recording discarded by Reset leaves nothing; an inverted frame makes none.
    ASSERT_NE(metafile.Create({0, 0, 100, 100}, &kReference), nullptr);
    metafile.Reset();
    EXPECT_FALSE(metafile.HasMetaFile());
    // Left 100 and right 0 make an inverted frame, for which Create returns null instead of a
    // device.
    EXPECT_EQ(metafile.Create({100, 0, 0, 100}, &kReference), nullptr);
}

TEST(EnhMetaFile, LogPixelsOfTheRecordingDevice)
{
    CEnhMetaFile metafile;
    CEnhMetaFileDC* dc = metafile.Create({0, 0, 5000, 4000}, &kReference);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(dc->logicalDpiX(), 102); // 1000 pixels on 250 mm
    // Setting the log pixels replaces the value derived from the reference, on both axes.
    dc->SetLogPixels(300, 300);
    EXPECT_EQ(dc->logicalDpiX(), 300);
    EXPECT_EQ(dc->logicalDpiY(), 300);
}

TEST(EnhMetaFile, FrameToPixelsScalesByTheScreen)
{
    CEnhMetaFile metafile;
    metafile.m_screenPixels = QSize(1920, 1080);
    metafile.m_screenHimetric = QSize(50800, 28575);
    // 1920 pixels span 50800 units, so 2540 units give 2540 * 1920 / 50800 = 96 pixels.
    EXPECT_EQ(metafile.FrameToPixels({0, 0, 2540, 2540}), (WinApi::RECT{0, 0, 96, 96}));
    // -100 and 100 scale to about -3.78 and 3.78 and come out as -3 and 3, so the fraction is
    // dropped toward zero.
    EXPECT_EQ(metafile.FrameToPixels({-100, 100, 50800, 28575}), (WinApi::RECT{-3, 3, 1920, 1080}));
}

TEST(EnhMetaFile, SavingWritesTheBytesAndNeverCutsTheOldFile)
{
    QTemporaryDir dir;
    CEnhMetaFile metafile;
    Record(metafile);
    const QString path = dir.filePath(u"chart.emf"_s);
    ASSERT_EQ(metafile.SaveToFile(path), CEnhMetaFile::SaveResult::Saved);
    EXPECT_EQ(ReadFile(path), metafile.GetMetaFile());
    EXPECT_TRUE(metafile.HasMetaFile()); // the metafile stays with the object

    // A folder whose parent is a file: the file error with its cause.
    WriteFile(dir.filePath(u"plain"_s), "x");
    CFileException error;
    // No folder can be made below a regular file, so SaveToFile reports FileError and fills in the
    // exception it was given.
    EXPECT_EQ(metafile.SaveToFile(dir.filePath(u"plain/sub/chart.emf"_s), &error), CEnhMetaFile::SaveResult::FileError);
    EXPECT_NE(error.m_cause, CFileException::none);

    // A write that fails part-way keeps the old file.
    WriteFile(path, "old content");
    // From here on, saves fail with ENOSPC. The fault is cleared right after this one save so that
    // it reaches no later write.
    SafeSave::Testing::InjectWriteFault(ENOSPC, 10);
    EXPECT_EQ(metafile.SaveToFile(path), CEnhMetaFile::SaveResult::WriteError);
    SafeSave::Testing::ClearFaults();
    EXPECT_EQ(ReadFile(path), QByteArray("old content"));
}

TEST(EnhMetaFile, ClipboardFormsCarryTheBytes)
{
    CEnhMetaFile metafile;
    // Nothing has been recorded yet, so there is no MIME data to hand out.
    EXPECT_EQ(metafile.DetachToMimeData(), nullptr);
    Record(metafile);
    const QByteArray bytes = metafile.GetMetaFile();
    const std::unique_ptr<QMimeData> data = metafile.DetachToMimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->data(u"image/emf"_s), bytes);
    EXPECT_EQ(data->data(u"image/x-emf"_s), bytes);
    // Both MIME forms carry the same bytes, and the object gives them up, as Detach does.
    EXPECT_FALSE(metafile.HasMetaFile());
}
