// ctest-label: usertools
#include "framework/widgets/menu_button.h"
#include "platform/classlib/message_box_recorder.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Chooses the command from the popup that opens next; records its entries.
class MenuChoice
{
public:
    explicit MenuChoice(CommandId id)
    {
        // The zero-delay timer fires inside the popup's own event loop, once the menu is the
        // active popup. If no popup is open then, shown stays false.
        QTimer::singleShot(0, [this, id] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            shown = true;
            for (QAction* action : menu->actions()) {
                // Separators are recorded as 0, and other actions as the command id in their data.
                entries << (action->isSeparator() ? 0u : action->data().toUInt());
                // The matching action is triggered, but the loop goes on so every entry is
                // recorded. Closing the menu then ends the popup.
                if (!action->isSeparator() && action->data().toUInt() == id)
                    action->trigger();
            }
            menu->close();
        });
    }
    bool shown = false;
    QList<uint32_t> entries;
};

// An edit with a folder button after it, as the dialogs lay them out.
struct FieldWithButton
{
    FieldWithButton()
    {
        auto* layout = new QHBoxLayout(&window);
        layout->addWidget(other);
        layout->addWidget(edit);
        layout->addWidget(button);
        button->setText(u"..."_s);
        window.show();
    }
    QWidget window;
    QLineEdit* other = new QLineEdit;
    QLineEdit* edit = new QLineEdit;
    CFolderButton* button = new CFolderButton;
};

TEST(FolderButton, InsertsMacrosAtTheCaretOfItsField)
{
    FieldWithButton field;
    // The buddy is the edit laid out just before the button, not the first edit in the window.
    EXPECT_EQ(field.button->GetBuddy(), field.edit);
    field.edit->setText(u"prog"_s);
    field.edit->setCursorPosition(4);
    field.button->SetMenu(IDR_MACRO_MENU, 2);
    MenuChoice choice(ID_MACRO_FIRST + 1);
    field.button->click();
    ASSERT_TRUE(choice.shown);
    EXPECT_EQ(choice.entries, (QList<uint32_t>{25368, 0, 25360, 25361, 25362, 25363, 0, 25364, 25365, 25366, 25367}));
    // The chosen macro goes in at the caret. "$(DocDir)" is 9 characters, so the caret moves from
    // 4 to 4 + 9 = 13, and the other edit stays untouched.
    EXPECT_EQ(field.edit->text(), u"prog$(DocDir)"_s);
    EXPECT_EQ(field.edit->cursorPosition(), 13);
    EXPECT_EQ(field.other->text(), QString());
}

TEST(FolderButton, BrowseReplacesTheField)
{
    MessageBoxRecorder recorder;
    FieldWithButton field;
    field.edit->setText(u"old text"_s);

    // Without a filter: the framework's file prompt with its title.
    recorder.QueueFileName(u"/opt/tools/run me"_s);
    MenuChoice first(ID_MACRO_BROWSE);
    field.button->ShowMenu();
    // Without SetMenu, the popup has four entries with one separator. Browse replaces the whole
    // text with the chosen file.
    EXPECT_EQ(first.entries, (QList<uint32_t>{25368, 0, 25364, 25365}));
    EXPECT_EQ(field.edit->text(), u"/opt/tools/run me"_s);
    ASSERT_EQ(recorder.fileRequests().size(), 1);
    EXPECT_TRUE(recorder.fileRequests()[0].open);
    EXPECT_EQ(recorder.fileRequests()[0].title, u"Select file name"_s);

    // With a filter string: its filters; Cancel changes nothing.
    field.button->SetFilter(16023);
    recorder.QueueFileName(QString());
    MenuChoice second(ID_MACRO_BROWSE);
    field.button->ShowMenu();
    EXPECT_EQ(field.edit->text(), u"/opt/tools/run me"_s);
    ASSERT_EQ(recorder.fileRequests().size(), 2);
    EXPECT_EQ(recorder.fileRequests()[1].filter,
              u"Programs (*);;Scripts (*.sh);;Information (*.pdf);;All Files (*)"_s);

    // A folder button: the folder browser.
    field.button->SetBrowseForFolder(true);
    recorder.QueueFolder(u"/srv/course data"_s);
    MenuChoice third(ID_MACRO_BROWSE);
    field.button->ShowMenu();
    EXPECT_EQ(field.edit->text(), u"/srv/course data"_s);
    // The folder browser answers from its own queue and adds no file request.
    EXPECT_EQ(recorder.fileRequests().size(), 2);
    EXPECT_EQ(recorder.unanswered(), 0);
}

TEST(MenuButton, ShowsItsPictureOrKeepsItsText)
{
    CFolderButton withPicture;
    withPicture.setText(u"..."_s);
    // PreSubclassWindow swaps the text for the picture at 16 by 12, keeping the text as the
    // accessible name.
    withPicture.PreSubclassWindow();
    EXPECT_TRUE(withPicture.HasBitmap());
    EXPECT_TRUE(withPicture.text().isEmpty());
    EXPECT_EQ(withPicture.accessibleName(), u"..."_s);
    EXPECT_EQ(withPicture.iconSize(), QSize(16, 12));

    CMenuButton plain;
    plain.setText(u"More"_s);
    // A bitmap id that loads nothing leaves the button with its text.
    plain.SetBitmapId(65000);
    plain.PreSubclassWindow();
    EXPECT_FALSE(plain.HasBitmap());
    EXPECT_EQ(plain.text(), u"More"_s);
}

TEST(MenuButton, PassesTheChoiceToItsOwner)
{
    CMenuButton button;
    // The chosen command goes out through the menuCommand signal.
    button.SetMenu(IDR_MACRO_MENU, 3);
    QList<CommandId> chosen;
    QObject::connect(&button, &CMenuButton::menuCommand, [&chosen](CommandId id) { chosen << id; });
    MenuChoice choice(25365);
    button.ShowMenu();
    EXPECT_EQ(chosen, QList<CommandId>{25365});

    // A menu that cannot be loaded shows nothing.
    button.SetMenu(65001, 0);
    MenuChoice none(25365);
    button.ShowMenu();
    QApplication::processEvents();
    EXPECT_FALSE(none.shown);
    // No MenuChoice is queued here, and no further command reaches the signal.
    button.SetMenu(IDR_MACRO_MENU, 7);
    button.ShowMenu();
    EXPECT_EQ(chosen.size(), 1);
}

} // namespace
