// ctest-label: cwpicture
// Convert PictView Data as the page runs it: enabled while a file is open,
// one message per picture it could not convert, in the walk's order, the
// store's error when the save fails, and the tree shown anew.

#include "classwarden/dat_tree_ctrl.h"
#include "classwarden/view_user_data.h"
#include "platform/classlib/message_box_recorder.h"
#include "platform/save/safe_save.h"
#include "platform/save/save_write_fault.h"
#include "tests/classwarden/userfiles/gui/page_test_support.h"
#include "tests/classwarden/userfiles/pict_view_fixture.h"
#include "tests/userdata/user_data_fixture.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

using namespace UserDataTest;

namespace {

// Members are built in declaration order and destroyed in reverse. The page therefore goes first,
// then messages unregisters itself as reporter, and the temporary folder holding Anna.dat is
// removed last. Messages also exists before the page, so the page's reports reach it from the
// start.
class PictViewPageTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("Anna.dat"));
        PictViewFixture::build(path);
        page.resize(800, 560);
        page.show();
        page.OnInitialUpdate();
    }

    // Runs the page's update handler for the command on a fresh CCmdUI, the same path a menu uses
    // to grey out an entry, and returns its enabled flag.
    bool enabled(CommandId id)
    {
        CCmdUI ui(id);
        UpdateCommandState(page, ui);
        return ui.enabled();
    }

    QTemporaryDir dir;
    QString path;
    RecordingHost host;
    MessageBoxRecorder recorder;
    PageTest::Messages messages;
    CViewUserData page;
};

TEST_F(PictViewPageTest, ConvertsAndNamesEachPictureItCouldNotConvert)
{
    // Without an open file the convert command is disabled.
    EXPECT_FALSE(enabled(CViewUserData::ID_DAT_CONVERT_PICTVIEW));
    ASSERT_TRUE(page.OpenUserFile(path));
    ASSERT_TRUE(enabled(CViewUserData::ID_DAT_CONVERT_PICTVIEW));
    // The first picture's bytes are kept from before the run, to compare once the command is done.
    const QByteArray pict1 = streamBytes(path, QStringLiteral("C1/P1/pict1"));

    // Sent through the page's command routing with Route::Execute, as a menu choice would be.
    EXPECT_TRUE(page.OnCmdMsg(CViewUserData::ID_DAT_CONVERT_PICTVIEW, CCmdTarget::Route::Execute, nullptr));
    // One message for each picture that could not be converted, in walk order: pict2, pict3 and
    // pict5. The pictures pict1 and pict4 raise none.
    EXPECT_EQ(messages.texts, (QStringList{QStringLiteral("Could not convert 'pict2'. Unsupported format."),
                                           QStringLiteral("Could not convert 'pict3'. Unsupported format."),
                                           QStringLiteral("Could not convert 'pict5'. Unsupported format.")}));
    // Saved at once: the file on disk holds the SVG.
    const QByteArray converted = streamBytes(path, QStringLiteral("C1/P1/pict1"));
    EXPECT_NE(converted, pict1);
    // After its first four bytes, the stored stream is decoded as UTF-16, (size - 4) / 2 code
    // units, and must hold an "<svg" tag.
    EXPECT_TRUE(QString::fromUtf16(reinterpret_cast<const char16_t*>(converted.constData() + 4), (converted.size() - 4) / 2)
                    .contains(QStringLiteral("<svg")));
    // The tree is shown anew, every stream still there.
    QTreeWidgetItem* c1 = nullptr;
    for (int i = 0; i < page.GetTree()->topLevelItemCount(); ++i)
        if (page.GetTree()->topLevelItem(i)->text(0) == QLatin1String("C1"))
            c1 = page.GetTree()->topLevelItem(i);
    ASSERT_TRUE(c1);
    // P1 is expected as the last child of C1, after the entries listed before it.
    QTreeWidgetItem* p1 = c1->child(c1->childCount() - 1);
    ASSERT_EQ(p1->text(0), QStringLiteral("P1"));
    QStringList labels;
    for (int i = 0; i < p1->childCount(); ++i)
        labels.append(p1->child(i)->text(0));
    for (int n = 1; n <= 5; ++n)
        EXPECT_TRUE(labels.contains(QStringLiteral("pict%1").arg(n))) << n;
    c1->setExpanded(true);
    p1->setExpanded(true);
    QCoreApplication::processEvents();
    page.grab().save(PageTest::artefact(QStringLiteral("pict_view_page.png")));
}

TEST_F(PictViewPageTest, ASaveThatFailsShowsTheStoresError)
{
    ASSERT_TRUE(page.OpenUserFile(path));
    const QByteArray before = fileBytes(path);
    // The next write by SafeSave fails with ENOSPC. The fault is cleared straight after the
    // command so later tests write normally.
    SafeSave::Testing::InjectWriteFault(ENOSPC, 0);
    page.OnConvertPictView();
    SafeSave::Testing::ClearFaults();
    // Three conversion messages plus the store's error, which comes last.
    ASSERT_EQ(messages.texts.size(), 4);
    EXPECT_TRUE(messages.texts.back().contains(QStringLiteral("no space left"), Qt::CaseInsensitive))
        << qPrintable(messages.texts.back());
    // After the failed save, the file on disk is byte for byte unchanged.
    EXPECT_EQ(fileBytes(path), before);
}

} // namespace
