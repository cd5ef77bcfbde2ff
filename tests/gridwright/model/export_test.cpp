// ctest-label: svgemf
#include "gridwright/model/export.h"

#include "platform/archive/archive.h"
#include "platform/archive/archive_exception.h"

#include <QtEndian>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Four bytes, least significant first, which is how the archive stores integers.
QByteArray I32(int32_t v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// The archive's string form: FF, the UTF-16 marker FE FF, a length byte,
// then the UTF-16 text.
QByteArray Str(const QString& text)
{
    QByteArray b("\xFF\xFE\xFF", 3);
    b.append(char(text.size()));
    // Each UTF-16 unit is written low byte first. The single length byte only fits the short texts
    // these tests use.
    for (QChar c : text) {
        b.append(char(c.unicode() & 0xFF));
        b.append(char(c.unicode() >> 8));
    }
    return b;
}

QByteArray Store(CExport& e)
{
    QByteArray out;
    // Serialize works in both directions: an archive over an output buffer stores, and one over
    // given bytes loads.
    CArchive ar(&out);
    e.Serialize(ar);
    return out;
}

void Load(CExport& e, const QByteArray& bytes)
{
    CArchive ar(bytes);
    e.Serialize(ar);
}

} // namespace

TEST(ExportRecord, DefaultSettingsAsTheLayoutFileHoldsThem)
{
    CExport settings;
    // The first integer of each format record is its version. Version 2 holds width, height, one
    // more integer and the file name.
    const QByteArray expected = I32(1) + I32(0) + I32(0)              // version, clipboard, format 0
                                + I32(2) + I32(150) + I32(150) + I32(1) + Str(QString())  // picture, mm
                                + I32(2) + I32(400) + I32(350) + I32(1) + Str(QString()); // bitmap, pixels
    // Compared as spaced hex so that a mismatch shows which bytes differ.
    EXPECT_EQ(Store(settings).toHex(' '), expected.toHex(' '));
    // Each format's filter, dialog and limit are fixed by its index; none of these values appears
    // in the stored bytes.
    EXPECT_EQ(settings.GetFormat(0).m_nFilterId, 1211u);
    EXPECT_EQ(settings.GetFormat(1).m_nFilterId, 1212u);
    EXPECT_EQ(settings.GetFormat(0).GetSettingsDialogId(), 3017u);
    EXPECT_EQ(settings.GetFormat(1).GetSettingsMaximum(), 1000);
}

TEST(ExportRecord, RoundTripKeepsEverything)
{
    CExport settings;
    settings.m_nDestination = CExport::File;
    settings.m_nSelectedFormat = 1;
    settings.GetFormat(0).m_strFileName = u"/tmp/chart.emf"_s;
    settings.GetFormat(0).m_nWidth = 200;
    settings.GetFormat(0).m_nHeight = 120;
    settings.GetFormat(1).m_strFileName = u"Diagramm ä.bmp"_s;
    settings.GetFormat(1).m_nWidth = 640;
    settings.GetFormat(1).m_nHeight = 480;
    const QByteArray bytes = Store(settings);
    CExport loaded;
    Load(loaded, bytes);
    EXPECT_EQ(loaded.m_nDestination, CExport::File);
    EXPECT_EQ(loaded.m_nSelectedFormat, 1);
    EXPECT_EQ(loaded.GetFormat(0).m_strFileName, u"/tmp/chart.emf"_s);
    EXPECT_EQ(loaded.GetFormat(1).m_strFileName, u"Diagramm ä.bmp"_s);
    EXPECT_EQ(loaded.GetFormat(0).m_nWidth, 200);
    EXPECT_EQ(loaded.GetFormat(0).m_nHeight, 120);
    EXPECT_EQ(loaded.GetFormat(1).m_nWidth, 640);
    EXPECT_EQ(loaded.GetFormat(1).m_nHeight, 480);
    // Storing the loaded settings gives back exactly the same bytes, so loading neither drops nor
    // reorders a field.
    EXPECT_EQ(Store(loaded), bytes);
}

TEST(ExportRecord, FormatRecordOfVersionOneKeepsTheFileName)
{
    CExport settings;
    settings.GetFormat(0).m_strFileName = u"kept.emf"_s;
    settings.GetFormat(1).m_strFileName = u"new.bmp"_s;
    // Version 1, destination 1 and format 1 selected. Then a version 1 picture record of 100 by 90
    // with no name, then a version 2 bitmap record naming b.bmp.
    Load(settings, I32(1) + I32(1) + I32(0) + I32(1) + I32(100) + I32(90)
                       + I32(2) + I32(300) + I32(200) + I32(1) + Str(u"b.bmp"_s));
    // A version 1 record carries no name, so the name set before loading stays. The version 2
    // record replaces new.bmp.
    EXPECT_EQ(settings.GetFormat(0).m_strFileName, u"kept.emf"_s);
    EXPECT_EQ(settings.GetFormat(0).m_nWidth, 100);
    EXPECT_EQ(settings.GetFormat(0).m_nHeight, 90);
    EXPECT_EQ(settings.GetFormat(1).m_strFileName, u"b.bmp"_s);
}

TEST(ExportRecord, BadRecords)
{
    const QByteArray picture = I32(2) + I32(150) + I32(150) + I32(1) + Str(u"p.emf"_s);
    const QByteArray bitmap = I32(2) + I32(400) + I32(350) + I32(1) + Str(u"b.bmp"_s);
    {
        // Ends right after its one format record: the archive's end-of-file
        // error, and the settings stay as they were.
        CExport settings;
        settings.m_nDestination = CExport::File;
        try {
            // Version, destination 0 and format 1 selected, then only the picture record. The
            // missing bitmap record makes the archive throw.
            Load(settings, I32(1) + I32(0) + I32(1) + picture);
            ADD_FAILURE() << "no error";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
        }
        // Destination 0 and p.emf were read before the throw, yet neither was kept, so loading
        // commits only a complete record.
        EXPECT_EQ(settings.m_nDestination, CExport::File);
        EXPECT_EQ(settings.GetFormat(0).m_strFileName, QString());
    }
    // With two formats only 0 and 1 are valid; 2 is one past the end. Each index out of range
    // falls back to 0.
    for (int32_t selected : {7, -1, 2}) {
        CExport settings;
        Load(settings, I32(1) + I32(1) + I32(selected) + picture + bitmap);
        EXPECT_EQ(settings.m_nSelectedFormat, 0) << selected;
        EXPECT_EQ(settings.GetSelectedFormat().m_strFileName, u"p.emf"_s);
    }
}

TEST(ExportFormat, DisplayNameAndDefaultExtensionOfAFilter)
{
    // The display name is the text before the first bar. The extension is what follows *. in the
    // pattern, with or without a closing bar, and it is empty when there is no pattern.
    EXPECT_EQ(CExportFormat::DisplayNameOf(u"Chart as Picture|*.emf|"_s), u"Chart as Picture"_s);
    EXPECT_EQ(CExportFormat::DefaultExtensionOf(u"Chart as Picture|*.emf|"_s), u"emf"_s);
    EXPECT_EQ(CExportFormat::DefaultExtensionOf(u"Chart as Bitmap|*.bmp|"_s), u"bmp"_s);
    EXPECT_EQ(CExportFormat::DefaultExtensionOf(u"Bitmap|*.bmp"_s), u"bmp"_s);
    EXPECT_EQ(CExportFormat::DefaultExtensionOf(u"No pattern"_s), QString());
}
