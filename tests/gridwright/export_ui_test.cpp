// ctest-label: svgemf
// What the user sees around the chart's export: messages of the metafile,
// the Export dialog and the picture size dialogs, with Gridwright's bundle.
#include "gridwright/enh_meta_file_ui.h"
#include "gridwright/exp_size_dialog.h"
#include "gridwright/export_dialog.h"
#include "gridwright/model/export.h"
#include "framework/widgets/browse_edit.h"
#include "framework/widgets/fec_file_dialog.h"
#include "platform/classlib/message_box_recorder.h"
#include "platform/save/safe_save.h"
#include "platform/save/save_write_fault.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <cerrno>
#include <functional>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The reference sizes passed to every CreateEnhMetaFile call here, both in Record and in the
// create that is meant to fail.
const Emf::EmfReference kReference{QSize(1000, 800), QSize(250, 200)};

// Draws one rectangle into a fresh metafile and closes it, so GetMetaFile has bytes that a saved
// file can be compared with.
void Record(CEnhMetaFile& metafile)
{
    CEnhMetaFileDC* dc = CreateEnhMetaFile(metafile, {0, 0, 4000, 3000}, &kReference);
    // A fatal assertion in a void helper returns only from Record; the calling test carries on.
    ASSERT_NE(dc, nullptr);
    QPainter p(dc);
    p.drawRect(10, 10, 50, 30);
    p.end();
    metafile.Close();
}

// Returns an empty array when the file cannot be opened, so a missing file never equals non-empty
// content.
QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The string ids of the messages in the order they were shown, so a test can compare the whole
// sequence at once.
QList<uint32_t> MessageIds(const MessageBoxRecorder& recorder)
{
    QList<uint32_t> ids;
    for (const MessageBoxRequest& m : recorder.messages())
        ids << m.stringId;
    return ids;
}

} // namespace

TEST(GridwrightMessages, MetafileNumbersAfterTheGridsMessageMoved)
{
    EXPECT_EQ(LoadResourceString(1076), u"Cannot create metafile."_s);
    EXPECT_EQ(LoadResourceString(1034), u"Cannot write to file."_s);
    EXPECT_EQ(LoadResourceString(1077), u"The file %1 is not a Windows metafile."_s);
    EXPECT_EQ(LoadResourceString(1211), u"Chart as Picture|*.emf|"_s);
}

// One recorder holds every message across the steps of this test, so each step checks the running
// count.
TEST(EnhMetaFileUi, CreateAndSaveTellTheUserWhatFailed)
{
    MessageBoxRecorder recorder;
    QTemporaryDir dir;
    CEnhMetaFile metafile;
    // A frame whose right and bottom lie before its left and top gives no device context, and
    // message 1076 is shown.
    EXPECT_EQ(CreateEnhMetaFile(metafile, {10, 10, 0, 0}, &kReference), nullptr);
    EXPECT_EQ(MessageIds(recorder), QList<uint32_t>{1076});
    EXPECT_EQ(recorder.messages().at(0).text, u"Cannot create metafile."_s);
    // The same metafile object, after the failed create, records the drawing used by the saves
    // below.
    Record(metafile);

    // Asked for a name: the save dialog with the metafile filter; Cancel saves nothing.
    recorder.QueueFileName(QString());
    // An empty path with the report flag asks the user for a name; the queued empty answer stands
    // for Cancel, so nothing is written and false comes back.
    EXPECT_FALSE(SaveEnhMetaFileToFile(metafile, QString(), true));
    ASSERT_EQ(recorder.fileRequests().size(), 1);
    EXPECT_FALSE(recorder.fileRequests().at(0).open);
    EXPECT_EQ(recorder.fileRequests().at(0).filter, u"Metafiles (*.wmf *.emf);;All Files (*)"_s);
    const QString path = dir.filePath(u"chart.emf"_s);
    recorder.QueueFileName(path);
    EXPECT_TRUE(SaveEnhMetaFileToFile(metafile, QString(), true));
    // The file holds exactly the metafile's bytes, and the save added no message: the count is
    // still the one from the failed create.
    EXPECT_EQ(ReadFile(path), metafile.GetMetaFile());
    EXPECT_EQ(recorder.messages().size(), 1);

    // A folder whose parent is a file: the file error, only with the report flag.
    QFile plain(dir.filePath(u"plain"_s));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QString unreachable = dir.filePath(u"plain/chart.emf"_s);
    // Without the report flag the failure stays silent, so the count stays at 1; with it, one
    // message naming the file is added.
    EXPECT_FALSE(SaveEnhMetaFileToFile(metafile, unreachable, false));
    EXPECT_EQ(recorder.messages().size(), 1);
    EXPECT_FALSE(SaveEnhMetaFileToFile(metafile, unreachable, true));
    ASSERT_EQ(recorder.messages().size(), 2);
    EXPECT_TRUE(recorder.messages().at(1).text.contains(u"chart.emf"_s)) << qPrintable(recorder.messages().at(1).text);

    // A write that fails: 1034 with the report flag, and the old file kept.
    const QByteArray before = ReadFile(path);
    // A write fault is injected before each of the two saves. Afterwards only one message follows
    // the first two, and it is 1034, from the save that reports. The file from the earlier save
    // must keep its old bytes.
    SafeSave::Testing::InjectWriteFault(ENOSPC, 16);
    EXPECT_FALSE(SaveEnhMetaFileToFile(metafile, path, true));
    SafeSave::Testing::InjectWriteFault(ENOSPC, 16);
    EXPECT_FALSE(SaveEnhMetaFileToFile(metafile, path, false));
    // Cleared so that no injected fault is left for later tests.
    SafeSave::Testing::ClearFaults();
    EXPECT_EQ(MessageIds(recorder).mid(2), QList<uint32_t>{1034});
    EXPECT_EQ(ReadFile(path), before);
}

// Each case acts on a fresh dialog, then expects UpdateData(true) to succeed or fail, the exact
// message ids, and, when given, a check of the stored settings.
TEST(ExportDialog, FieldsAndTheirChecks)
{
    struct Case
    {
        const char* name;
        std::function<void(CExportDialog&, CExport&)> act;
        bool stored;
        QList<uint32_t> messages;
        std::function<void(CExportDialog&, CExport&)> check;
    };
    // Item 151 is the file name field that every case types into.
    auto edit = [](CDialog& d) { return d.Item<QLineEdit>(151); };
    const Case cases[] = {
        {"file with an empty name stays open with 1040",
         [&](CExportDialog& d, CExport&) { d.Item<QRadioButton>(352)->click(); edit(d)->setText(u"  "_s); },
         false, {1040}, {}},
        {"a name with a semicolon gives 61696",
         [&](CExportDialog& d, CExport&) { d.Item<QRadioButton>(352)->click(); edit(d)->setText(u"a;b.emf"_s); },
         false, {61696}, {}},
        {"a good name is stored with the destination",
         [&](CExportDialog& d, CExport&) { d.Item<QRadioButton>(352)->click(); edit(d)->setText(u" out.emf "_s); },
         true, {},
         [](CExportDialog&, CExport& e) {
             // Clicking 352 stores destination 1, and the name is stored with its surrounding
             // spaces trimmed.
             EXPECT_EQ(e.m_nDestination, 1);
             EXPECT_EQ(e.GetFormat(0).m_strFileName, u"out.emf"_s);
         }},
        {"switching the destination shows the stored name again",
         [&](CExportDialog& d, CExport&) {
             d.Item<QRadioButton>(352)->click();
             edit(d)->setText(u"typed.emf"_s);
             d.Item<QRadioButton>(351)->click();
             EXPECT_EQ(edit(d)->text(), u"stored.emf"_s);
             EXPECT_FALSE(edit(d)->isEnabled());
             d.Item<QRadioButton>(352)->click();
             EXPECT_TRUE(edit(d)->isEnabled());
         },
         true, {}, {}},
        {"choosing the bitmap shows its name; settings stay enabled",
         [&](CExportDialog& d, CExport&) {
             EXPECT_TRUE(d.Item<QPushButton>(201)->isEnabled());
             d.OnFormatChosen(1);
             EXPECT_EQ(edit(d)->text(), u"chart.bmp"_s);
             EXPECT_TRUE(d.Item<QPushButton>(201)->isEnabled());
         },
         true, {},
         [](CExportDialog&, CExport& e) { EXPECT_EQ(e.m_nSelectedFormat, 1); }},
    };
    // A new recorder, settings and dialog for each case keep messages and stored names from
    // passing from one case to the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageBoxRecorder recorder;
        CExport settings;
        // The stored names are what the "switching" and "bitmap" cases expect to see shown again
        // in the field.
        settings.GetFormat(0).m_strFileName = u"stored.emf"_s;
        settings.GetFormat(1).m_strFileName = u"chart.bmp"_s;
        CExportDialog dialog(settings);
        // Called directly because the dialog is never run modally here; it fills the controls from
        // the settings.
        dialog.OnInitDialog();
        c.act(dialog, settings);
        EXPECT_EQ(dialog.UpdateData(true), c.stored);
        EXPECT_EQ(MessageIds(recorder), c.messages);
        if (c.check)
            c.check(dialog, settings);
    }
}

TEST(ExportDialog, ListsBothFormatsAndOffersTheirFiles)
{
    MessageBoxRecorder recorder;
    CExport settings;
    CExportDialog dialog(settings);
    dialog.OnInitDialog();
    auto* list = dialog.Item<QComboBox>(451);
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->itemText(0), u"Chart as Picture"_s);
    EXPECT_EQ(list->itemText(1), u"Chart as Bitmap"_s);
    EXPECT_EQ(dialog.windowTitle(), u"Export"_s);
    // The browse button offers the selected format's files.
    auto* browse = dialog.Item<CBrowseEdit>(151);
    dialog.Item<QRadioButton>(352)->click();
    recorder.QueueFileName(QString());
    // Each browse is answered with an empty name, so only the requests are recorded: first with
    // the picture format, then with the bitmap format.
    browse->OnBrowse();
    dialog.OnFormatChosen(1);
    recorder.QueueFileName(QString());
    browse->OnBrowse();
    ASSERT_EQ(recorder.fileRequests().size(), 2);
    EXPECT_FALSE(recorder.fileRequests().at(0).open);
    EXPECT_EQ(recorder.fileRequests().at(0).defaultSuffix, u"emf"_s);
    EXPECT_TRUE(recorder.fileRequests().at(0).filter.startsWith(u"Chart as Picture (*.emf)"_s));
    EXPECT_EQ(recorder.fileRequests().at(1).defaultSuffix, u"bmp"_s);
    EXPECT_TRUE(recorder.fileRequests().at(1).filter.startsWith(u"Chart as Bitmap (*.bmp)"_s));

    // Settings opens the format's size dialog and stores what it gives.
    recorder.QueueDialog(IDOK, [](CDialog& size) { size.Item<QLineEdit>(100)->setText(u"640"_s); });
    // With format 1 chosen, Settings opens size dialog 3018. The typed width 640 is stored; the
    // height is not typed and arrives as 350.
    dialog.OnSettings();
    ASSERT_EQ(recorder.dialogs().size(), 1);
    EXPECT_EQ(recorder.dialogs().at(0).id, 3018u);
    EXPECT_EQ(settings.GetFormat(1).m_nWidth, 640);
    EXPECT_EQ(settings.GetFormat(1).m_nHeight, 350);

    // Kept for a person to look at: the dialog with its list open.
    dialog.resize(dialog.sizeHint());
    dialog.show();
    const QString folder = QStringLiteral(TESSALY_BINARY_DIR "/tests/artefacts");
    QDir().mkpath(folder);
    QPixmap shot = dialog.grab();
    {
        // The open list drawn below the dialog, as the user sees it.
        list->showPopup();
        // The open list lives in its own top-level popup window, which a grab of the dialog does
        // not include, so it is grabbed on its own.
        QWidget* popup = list->view()->window();
        const QPixmap listShot = popup->grab();
        QPixmap both(shot.width(), shot.height() + listShot.height());
        both.fill(Qt::white);
        QPainter p(&both);
        p.drawPixmap(0, 0, shot);
        // The list image goes under the dialog image, at the combo box's left edge in dialog
        // coordinates.
        p.drawPixmap(list->mapTo(&dialog, QPoint(0, list->height())).x(), shot.height(), listShot);
        p.end();
        list->hidePopup();
        shot = both;
    }
    EXPECT_TRUE(shot.save(folder + u"/export_dialog_3016.png"_s));
}

TEST(ExpSizeDialog, WidthAndHeightChecks)
{
    // Per row: the dialog id and its maximum, the typed width, whether it is accepted, the
    // expected message id, and text the message must contain.
    struct Case { uint32_t id; int maximum; const char16_t* width; bool ok; uint32_t message; const char16_t* insertion; };
    // Worked rows: 5 is below 10 and gives 1016 naming 10; 400 is above 320 and gives 1014 naming
    // 320; spaces and tabs around 320 are accepted; 12a and an empty field give 1012.
    const Case cases[] = {
        {3017, 320, u"5", false, 1016, u"10"},
        {3017, 320, u"400", false, 1014, u"320"},
        {3017, 320, u"10", true, 0, nullptr},
        {3017, 320, u" 320\t", true, 0, nullptr},
        {3017, 320, u"12a", false, 1012, nullptr},
        {3017, 320, u"", false, 1012, nullptr},
        {3018, 1000, u"1000", true, 0, nullptr},
        {3018, 1000, u"1001", false, 1014, u"1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.width).toStdString() + " in " + std::to_string(c.id));
        MessageBoxRecorder recorder;
        CExpSizeDialog dialog(c.id, c.maximum);
        // The width is preset to 150 so a refused entry can be seen to leave it unchanged; the
        // height of 100 must show in field 101.
        dialog.m_nWidth = 150;
        dialog.m_nHeight = 100;
        dialog.OnInitDialog();
        EXPECT_EQ(dialog.Item<QLineEdit>(101)->text(), u"100"_s);
        dialog.Item<QLineEdit>(100)->setText(QString::fromUtf16(c.width));
        EXPECT_EQ(dialog.UpdateData(true), c.ok);
        if (c.ok) {
            EXPECT_TRUE(recorder.messages().isEmpty());
            // An accepted width is stored as the integer of the trimmed text, so " 320\t" gives
            // 320.
            EXPECT_EQ(dialog.m_nWidth, QString::fromUtf16(c.width).trimmed().toInt());
            continue;
        }
        EXPECT_EQ(dialog.m_nWidth, 150);
        ASSERT_EQ(recorder.messages().size(), 1);
        EXPECT_EQ(recorder.messages().at(0).stringId, c.message);
        // Every refusal is shown with the exclamation icon.
        EXPECT_TRUE(recorder.messages().at(0).flags & MB_ICONEXCLAMATION);
        if (c.insertion)
            EXPECT_TRUE(recorder.messages().at(0).text.contains(QString::fromUtf16(c.insertion)));
    }
}
