// ctest-label: classlib
#include "tests/platform/classlib/test_app.h"

#include "platform/classlib/dialog.h"
#include "platform/classlib/message_box_recorder.h"
#include "ui_name_dialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A dialog that asks for a name: an empty name does not validate.
class NameDialog : public CDialog
{
public:
    // The form comes from the generated Ui class. Buttons with ids 1 and 2 are wired to OnOK and
    // OnCancel, and a test further down checks that OK leaves the dialog open when the name is
    // empty.
    NameDialog() : CDialog(3020)
    {
        m_ui.setupUi(this);
        connect(Item<QPushButton>(1), &QPushButton::clicked, this, &NameDialog::OnOK);
        connect(Item<QPushButton>(2), &QPushButton::clicked, this, &NameDialog::OnCancel);
    }
    // These start values show whether a save reached the members: they stay put when validation
    // fails or the dialog is cancelled.
    QString name = u"preset"_s;
    bool flag = false;

protected:
    // When save is false, the members are loaded into the controls. When save is true, the trimmed
    // name is read back, and an empty result returns false before either member changes. For
    // example "  Ada " is stored as "Ada".
    bool DoDataExchange(bool save) override
    {
        if (!save) {
            Item<QLineEdit>(301)->setText(name);
            Item<QCheckBox>(303)->setChecked(flag);
            return true;
        }
        const QString typed = Item<QLineEdit>(301)->text().trimmed();
        if (typed.isEmpty())
            return false;
        name = typed;
        flag = Item<QCheckBox>(303)->isChecked();
        return true;
    }

private:
    Ui::NameDialog m_ui;
};

TEST(Dialog, ControlsAreFoundByIdentifierAndTextsComeFromResources)
{
    // The fake lookup gives dialog 3020 a title and texts for items 302, 303 and 999. No control
    // has id 999, and the test expects it to be skipped.
    FakeLookup lookup;
    lookup.dialogs.insert(3020, {3020, u"Name"_s, {{302, u"&Name:"_s}, {303, u"Remember"_s}, {999, u"none"_s}}});
    NameDialog dialog;
    // 301 exists in the generated form, while 304 does not.
    EXPECT_NE(dialog.GetDlgItem(301), nullptr);
    EXPECT_EQ(dialog.GetDlgItem(304), nullptr);
    // OnInitDialog applies the resource texts and loads the members into the controls, so the line
    // edit shows "preset".
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.windowTitle(), u"Name"_s);
    EXPECT_EQ(dialog.Item<QLabel>(302)->text(), u"&Name:"_s);
    EXPECT_EQ(dialog.Item<QCheckBox>(303)->text(), u"Remember"_s);
    EXPECT_EQ(dialog.Item<QPushButton>(1)->text(), u"OK"_s); // not in the resources: the form's text
    EXPECT_EQ(dialog.Item<QLineEdit>(301)->text(), u"preset"_s);
}

TEST(Dialog, RecorderAnswersLikeAUser)
{
    // Each queued entry answers one DoModal call in order. Its action runs on the open dialog, and
    // its result stands for the button pressed.
    MessageBoxRecorder recorder;
    recorder.QueueDialog(IDOK, [](CDialog& d) {
        d.Item<QLineEdit>(301)->setText(u"  Ada "_s);
        d.Item<QCheckBox>(303)->setChecked(true);
    });
    // With an empty name, OK fails validation. The test then expects IDCANCEL and an unchanged
    // name.
    recorder.QueueDialog(IDOK, [](CDialog& d) { d.Item<QLineEdit>(301)->clear(); });
    recorder.QueueDialog(IDCANCEL, [](CDialog& d) { d.Item<QLineEdit>(301)->setText(u"ignored"_s); });

    NameDialog accepted;
    EXPECT_EQ(accepted.DoModal(), IDOK);
    EXPECT_EQ(accepted.name, u"Ada"_s);
    EXPECT_TRUE(accepted.flag);

    NameDialog invalid;
    EXPECT_EQ(invalid.DoModal(), IDCANCEL); // OK cannot close it with an empty name
    EXPECT_EQ(invalid.name, u"preset"_s);

    NameDialog cancelled;
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(cancelled.name, u"preset"_s);

    // All three dialogs were recorded, the first under resource id 3020, and no queued answer was
    // left over.
    ASSERT_EQ(recorder.dialogs().size(), 3);
    EXPECT_EQ(recorder.dialogs()[0].id, 3020u);
    EXPECT_EQ(recorder.unanswered(), 0);
}

// With no recorder, the real buttons end the dialog, and result() stays 0 while it remains open.
TEST(Dialog, ButtonsEndTheRealDialog)
{
    NameDialog dialog;
    dialog.OnInitDialog();
    dialog.Item<QLineEdit>(301)->clear();
    dialog.Item<QPushButton>(1)->click();
    EXPECT_EQ(dialog.result(), 0); // still open: the name is empty
    dialog.Item<QLineEdit>(301)->setText(u"Bo"_s);
    dialog.Item<QPushButton>(1)->click();
    EXPECT_EQ(dialog.result(), IDOK);
    EXPECT_EQ(dialog.name, u"Bo"_s);
}

// Each %n takes the nth insertion once. Inserted text is not scanned again, and a marker with no
// insertion, or a lone %, stays as it is.
TEST(MessageText, InsertionsAreReplacedOnce)
{
    struct Case { QString text; QStringList insertions; QString expected; };
    const Case cases[] = {
        {u"Save changes to %1?"_s, {u"a.qadb"_s}, u"Save changes to a.qadb?"_s},
        {u"%2 before %1"_s, {u"one"_s, u"two"_s}, u"two before one"_s},
        {u"%1"_s, {u"%2"_s, u"x"_s}, u"%2"_s},          // an insertion is not expanded again
        {u"%3 and 100%"_s, {u"a"_s}, u"%3 and 100%"_s}, // nothing to insert: kept
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatMessageText(c.text, c.insertions), c.expected) << c.text.toStdString();
}

// AfxMessageBox loads string 1023, fills in %1 and uses the application's title. The recorder
// keeps the text, the title and the id, and answers IDYES.
TEST(MessageText, StringMessagesUseTheResourceTextAndTheTitle)
{
    FakeLookup lookup;
    lookup.strings.insert(1023, u"Restart %1 now?"_s);
    CWinApp app(u"Gridwright"_s);
    app.SetTitle(u"Gridwright"_s);
    MessageBoxRecorder recorder;
    recorder.QueueAnswer(IDYES);
    EXPECT_EQ(AfxMessageBox(1023, MB_YESNO | MB_ICONQUESTION, {u"Gridwright"_s}), IDYES);
    ASSERT_EQ(recorder.messages().size(), 1);
    EXPECT_EQ(recorder.messages()[0].text, u"Restart Gridwright now?"_s);
    EXPECT_EQ(recorder.messages()[0].title, u"Gridwright"_s);
    EXPECT_EQ(recorder.messages()[0].stringId, 1023u);
}

} // namespace
