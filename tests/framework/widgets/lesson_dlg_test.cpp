// ctest-label: usertools
#include "framework/core/lang_resource_manager.h"
#include "framework/widgets/ini_menu_dlg.h"
#include "framework/widgets/menu_button.h"
#include "platform/classlib/message_box_recorder.h"
#include "platform/registry/registry.h"
#include "tests/support/test_environment.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString kProfile = u"Software\\Orbelin\\Fixture"_s;
const QString kSection = kProfile + u"\\UserMenuENU"_s;

class LessonDlgTest : public ::testing::Test
{
protected:
    // SetLocale returns the previous locale, kept here so TearDown can restore it. The dialog
    // texts compared below come from the locale set here.
    void SetUp() override { previousLocale = GetLangResourceManager().SetLocale(1033); }
    void TearDown() override
    {
        GetLangResourceManager().SetLocale(previousLocale);
        // Every queued dialog or file answer must have been used by the test.
        EXPECT_EQ(recorder.unanswered(), 0);
    }

    static void Store(int n, const QString& text)
    {
        // Each entry is stored as value User<n>, holding the title, a comma, then the command.
        Registry::setValue(Registry::Hive::CurrentUser, kSection, u"User%1"_s.arg(n), Registry::Value::fromString(text));
    }
    static QStringList Stored()
    {
        // Reads every value under the section back as name=text, so renumbered and removed entries
        // both show.
        QStringList texts;
        for (const QString& name : Registry::valueNames(Registry::Hive::CurrentUser, kSection))
            texts << name + u'=' + Registry::stringValue(Registry::Hive::CurrentUser, kSection, name);
        return texts;
    }
    static QStringList Titles(const CLessonDlg& dialog)
    {
        QStringList titles;
        auto* list = dialog.Item<QListWidget>(CIniMenuDlg::IDC_LIST);
        for (int i = 0; i < list->count(); ++i)
            titles << list->item(i)->text();
        return titles;
    }
    static bool Enabled(const CLessonDlg& dialog, uint32_t id) { return dialog.GetDlgItem(id)->isEnabled(); }
    static QString Field(const CLessonDlg& dialog, uint32_t id) { return dialog.Item<QLineEdit>(id)->text(); }

    TestSupport::ScopedRegistry registry;
    MessageBoxRecorder recorder;
    uint32_t previousLocale = 0;
};

TEST_F(LessonDlgTest, EditsAndSavesInListOrder)
{
    Store(1, u"One,/c/one.html"_s);
    Store(2, u"Two,/c/two.html"_s);
    Store(3, u"Three,/c/three.html"_s);
    // The callback runs while the dialog is open, and the dialog then ends with IDOK.
    recorder.QueueDialog(IDOK, [](CDialog& d) {
        auto& dialog = static_cast<CLessonDlg&>(d);
        EXPECT_EQ(Titles(dialog), (QStringList{u"One"_s, u"Two"_s, u"Three"_s}));
        // Field 151 shows the selected entry's title and 152 its command. The first entry is
        // selected on opening, so Up is disabled.
        EXPECT_EQ(Field(dialog, 151), u"One"_s);
        EXPECT_FALSE(Enabled(dialog, CIniMenuDlg::IDC_UP));
        EXPECT_TRUE(Enabled(dialog, CIniMenuDlg::IDC_DOWN));

        // Select the second, change its title, move it up, delete the third.
        dialog.OnSelect(1);
        EXPECT_EQ(Field(dialog, 152), u"/c/two.html"_s);
        dialog.Item<QLineEdit>(151)->setText(u"Second, renamed"_s);
        // OnTitleEdited copies the field's text into the selected list entry.
        dialog.OnTitleEdited();
        EXPECT_EQ(Titles(dialog)[1], u"Second, renamed"_s);
        // The moved entry becomes current at index 0, and as the first entry it disables Up.
        dialog.OnUp();
        EXPECT_EQ(dialog.GetCurrent(), 0);
        EXPECT_FALSE(Enabled(dialog, CIniMenuDlg::IDC_UP));
        dialog.OnSelect(2);
        // The order is now "Second, renamed", "One", "Three". Deleting index 2 selects index 1,
        // "One", which is now last, so Down is disabled.
        dialog.OnDelete();
        EXPECT_EQ(dialog.GetCurrent(), 1);
        EXPECT_EQ(Field(dialog, 151), u"One"_s);
        EXPECT_FALSE(Enabled(dialog, CIniMenuDlg::IDC_DOWN));
    });
    CLessonDlg dialog(kProfile);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // OK writes the entries back in list order, renumbered from 1. The comma inside the title is
    // escaped with a backslash so it stays apart from the separating comma.
    EXPECT_EQ(Stored(), (QStringList{u"User1=Second\\, renamed,/c/two.html"_s, u"User2=One,/c/one.html"_s}));
}

TEST_F(LessonDlgTest, NewBrowsesAndCancelKeepsTheStoredList)
{
    Store(1, u"One,/c/one.html"_s);
    // Two file answers are queued, one for each OnNew below. The empty second one acts as a
    // cancel.
    recorder.QueueFileName(u"/courses/Basics.Intro.html"_s);
    recorder.QueueFileName(QString());
    recorder.QueueDialog(IDCANCEL, [](CDialog& d) {
        auto& dialog = static_cast<CLessonDlg&>(d);
        // The dialog's own texts: static texts in order, the folder button's picture.
        const QList<QLabel*> labels = dialog.findChildren<QLabel*>(CDialog::ObjectNameOf(0xFFFF));
        // The static texts all share one object name, and there are exactly three of them.
        ASSERT_EQ(labels.size(), 3);
        EXPECT_EQ(labels[0]->text(), u"&Lessons:"_s);
        EXPECT_EQ(labels[2]->text(), u"&Command:"_s);
        EXPECT_TRUE(dialog.Item<CFolderButton>(205)->HasBitmap());

        dialog.OnNew();
        // The new title is the file name without folder or final extension, with & in front. Its
        // path becomes the command, and the entry becomes current.
        EXPECT_EQ(Titles(dialog), (QStringList{u"One"_s, u"&Basics.Intro"_s}));
        EXPECT_EQ(Field(dialog, 152), u"/courses/Basics.Intro.html"_s);
        EXPECT_EQ(dialog.GetCurrent(), 1);
        dialog.OnNew(); // cancelled: nothing added
        EXPECT_EQ(dialog.GetEntries().size(), 2u);
    });
    CLessonDlg dialog(kProfile);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(recorder.fileRequests()[0].title, u"Select file name"_s);
    // Cancel leaves the stored list as it was, even though an entry was added in the dialog.
    EXPECT_EQ(Stored(), QStringList{u"User1=One,/c/one.html"_s});
}

TEST_F(LessonDlgTest, DeletingTheLastEntryEmptiesTheFields)
{
    Store(1, u"Only,/c/only.html"_s);
    recorder.QueueDialog(IDOK, [](CDialog& d) {
        auto& dialog = static_cast<CLessonDlg&>(d);
        dialog.OnDelete();
        // With no entries left, the current index is -1. Both fields are empty and disabled, along
        // with Delete and the folder button.
        EXPECT_EQ(dialog.GetCurrent(), -1);
        EXPECT_TRUE(Field(dialog, 151).isEmpty());
        for (uint32_t id : {CIniMenuDlg::IDC_DELETE, 151u, 152u, CIniMenuDlg::IDC_FOLDER_BUTTON})
            EXPECT_FALSE(Enabled(dialog, id)) << id;
    });
    CLessonDlg dialog(kProfile);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // OK with an empty list leaves no stored values under the section.
    EXPECT_TRUE(Stored().isEmpty());
}

} // namespace
