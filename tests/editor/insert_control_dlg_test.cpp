// ctest-label: pagetools;webengine
// Insert ActiveX Element on a seeded registry: the list shows only the
// controls the person ticked, the profile keeps exactly those, and the
// chosen control goes into the page as an empty object element.
#include "editor/component_customize_dlg.h"
#include "editor/editor_ids.h"
#include "editor/insert_control_dlg.h"
#include "editor/page_tool_commands.h"
#include "platform/classlib/win_app.h"
#include "tests/editor/design_page_test.h"
#include "tests/editor/htmltools/control_registry_fixture.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using Registry::Hive;

// The caret offsets used below count into the text "one two" of paragraph a.
const char kPage[] = "<html><head><title>T</title></head><body><p id=\"a\">one two</p></body></html>";
const QUuid kGood(QStringLiteral("{11111111-2222-3333-4444-555555555555}"));
const QUuid kSecond(QStringLiteral("{AAAAAAAA-2222-3333-4444-555555555555}"));

class InsertActiveXTest : public DesignPageTest
{
protected:
    // The registry key is set in the constructor, before SetUp or any test asks winApp for the
    // profile section key.
    InsertActiveXTest() : DesignPageTest(kPage) { winApp.SetRegistryKey(QStringLiteral("Orbelin")); }
    void SetUp() override
    {
        DesignPageTest::SetUp();
        // The registered classes point at a real server file, which the second test later deletes.
        server = path(QStringLiteral("control.so"));
        ASSERT_TRUE(TestSupport::writeFile(server, "server"));
        ControlRegistry::AddClass(kGood, QStringLiteral("Good Control"), QStringLiteral("InprocServer32"), server, true);
        ControlRegistry::AddClass(kSecond, QStringLiteral("Second Control"), QStringLiteral("InprocServer32"),
                                  server, true);
        // A third class with a random id and no name; none of the lists checked below shows it.
        ControlRegistry::AddClass(QUuid::createUuid(), QString(), QStringLiteral("InprocServer32"), server, true);
    }
    // The section holds one DWORD value for each ticked control, named by its braced id.
    QString profileKey() const { return winApp.GetSectionKey(CControlCatalogue::ProfileSection); }
    static QStringList rows(QListWidget* list)
    {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }
    // The customize dialog answered with ticks on the named controls.
    void tickOnly(const QStringList& names, int result = IDOK)
    {
        // Queued answers are taken in order. This callback ticks the controls whose row text
        // matches and unticks every other row.
        recorder.QueueDialog(result, [names](CDialog& dialog) {
            QListWidget* list = static_cast<CComponentCustomizeDlg&>(dialog).GetList();
            for (int i = 0; i < list->count(); ++i)
                list->item(i)->setCheckState(names.contains(list->item(i)->text()) ? Qt::Checked : Qt::Unchecked);
        });
    }
    void caret(int at)
    {
        // Places a collapsed range at the given offset in paragraph a's text node, so 3 puts the
        // caret just after "one". The trailing 1 gives the script a value to return.
        app(QStringLiteral("var r = document.createRange(); r.setStart(document.getElementById('a').firstChild, %1);"
                            "getSelection().removeAllRanges(); getSelection().addRange(r); 1")
                 .arg(at));
    }

    TestSupport::ScopedRegistry registry;
    CWinApp winApp{QStringLiteral("Editor")};
    QString server;
};

TEST_F(InsertActiveXTest, TheListShowsTheTickedControlsAndOnlyOkKeepsThemInTheProfile)
{
    // Cancel runs first and must leave the profile empty. OK then writes it, and the second half
    // of this test relies on that.
    for (const int result : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(result);
        CInsertControlDlg dialog(profileKey());
        // Answers are taken in order: this dialog's, then the customize one's.
        recorder.QueueDialog(result, [&](CDialog&) {
            // Control 401 is the list of shown controls.
            auto* list = dialog.findChild<QListWidget*>(CDialog::ObjectNameOf(401));
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->count(), 0); // first use: nothing shown yet
            // Control 1 stays disabled until a row is current.
            EXPECT_FALSE(dialog.GetDlgItem(1)->isEnabled());
            dialog.OnCustomize();
            EXPECT_TRUE(dialog.IsCustomized());
            ASSERT_EQ(rows(list), QStringList{QStringLiteral("Good Control")});
            list->setCurrentRow(0);
            EXPECT_TRUE(dialog.GetDlgItem(1)->isEnabled());
            // Label 101 shows the current control's server path with native separators.
            EXPECT_EQ(dialog.Item<QLabel>(101)->text(), QDir::toNativeSeparators(server));
        });
        tickOnly({QStringLiteral("Good Control")});
        dialog.DoModal();
        if (result == IDOK) {
            EXPECT_EQ(dialog.GetSelectedClass(), kGood);
            EXPECT_EQ(Registry::valueNames(Hive::CurrentUser, profileKey()),
                      QStringList{CControlCatalogue::BracedId(kGood)});
            // The ticked control is stored with the value 1.
            EXPECT_EQ(Registry::dwordValue(Hive::CurrentUser, profileKey(), CControlCatalogue::BracedId(kGood)), 1u);
        } else {
            EXPECT_TRUE(Registry::valueNames(Hive::CurrentUser, profileKey()).isEmpty());
        }
    }

    // The next opening lists the shown one first in the customize dialog,
    // ticked, and a new choice replaces the section.
    CInsertControlDlg again(profileKey());
    // The first answer opens the customize dialog from inside this one; the second answer is the
    // customize dialog's.
    recorder.QueueDialog(IDOK, [&](CDialog&) { again.OnCustomize(); });
    recorder.QueueDialog(IDOK, [&](CDialog& dialog) {
        QListWidget* list = static_cast<CComponentCustomizeDlg&>(dialog).GetList();
        ASSERT_EQ(rows(list), (QStringList{QStringLiteral("Good Control"), QStringLiteral("Second Control")}));
        EXPECT_EQ(list->item(0)->checkState(), Qt::Checked);
        EXPECT_EQ(list->item(1)->checkState(), Qt::Unchecked);
        list->item(0)->setCheckState(Qt::Unchecked);
        list->item(1)->setCheckState(Qt::Checked);
    });
    again.DoModal();
    // The shown set changed, so no class is selected when the dialog closes.
    EXPECT_TRUE(again.GetSelectedClass().isNull()); // nothing selected
    // The section is replaced rather than added to: only kSecond remains.
    EXPECT_EQ(Registry::valueNames(Hive::CurrentUser, profileKey()), QStringList{CControlCatalogue::BracedId(kSecond)});
}

TEST_F(InsertActiveXTest, TheChosenControlGoesInAsAnEmptyObjectOrIsToldWhenItCannotBeMade)
{
    // Seeding the profile makes Good Control listed without customizing, so row 0 is that control.
    ASSERT_EQ(Registry::setValue(Hive::CurrentUser, profileKey(), CControlCatalogue::BracedId(kGood),
                                 Registry::Value::fromDWord(1)),
              Registry::Status::Ok);
    const auto chooseFirst = [](CDialog& dialog) {
        dialog.findChild<QListWidget*>(CDialog::ObjectNameOf(401))->setCurrentRow(0);
    };
    caret(3);
    recorder.QueueDialog(IDOK, chooseFirst);
    // The command runs through the view, and the queued answer chooses row 0.
    ASSERT_TRUE(view.OnCmdMsg(ID_INSERT_ACTIVEX, CCmdTarget::Route::Execute, nullptr));
    const QString object = QStringLiteral("<object classid=\"clsid:11111111-2222-3333-4444-555555555555\" width=\"100\" "
                                          "height=\"200\"></object>");
    EXPECT_TRUE(app(QStringLiteral("document.body.innerHTML")).toString().contains(object));
    // The insertion is recorded as one undo step.
    EXPECT_EQ(view.History().UndoTitles(), QStringList{LoadResourceString(IDS_UNDO_INSERT)});

    // The server file goes while the dialog is open: told, nothing inserted.
    recorder.QueueDialog(IDOK, [&](CDialog& dialog) {
        chooseFirst(dialog);
        // The server file is removed while the dialog is still open, after the choice is made.
        EXPECT_TRUE(QFile::remove(server));
    });
    EXPECT_FALSE(InsertActiveXControl(view));
    // The recorder counts both dialogs, this one and the one from the first insertion.
    EXPECT_EQ(recorder.dialogs().size(), 2);
    ASSERT_EQ(recorder.messages().size(), 1);
    EXPECT_EQ(recorder.messages().first().stringId, IDS_CONTROL_NOT_CREATED);
    // The undo history still has one entry, so nothing was inserted.
    EXPECT_EQ(view.History().UndoTitles().size(), 1);
}

} // namespace
