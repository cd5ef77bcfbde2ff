// ctest-label: framework
#include "framework/widgets/data_exchange.h"

#include "framework/core/interface_locale.h"
#include "framework/core/user_message.h"
#include "framework/widgets/error_reporter_msg_box.h"

#include "platform/classlib/dialog.h"
#include "platform/classlib/message_box_recorder.h"
#include "tests/framework/core/fake_resource_lookup.h"

#include <QLineEdit>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class DataExchange : public testing::Test
{
protected:
    // The edit gets the object name CDialog uses for control 1001, so calls with 1001 find it. The
    // message strings are put in the fake resources. Numbers are formatted in US English, so "."
    // is the decimal point, and the destructor resets the locale for later tests.
    DataExchange() : dialog(3000)
    {
        edit = new QLineEdit(&dialog);
        edit->setObjectName(CDialog::ObjectNameOf(1001));
        resources.strings.insert(1012, u"Invalid character(s) in number."_s);
        resources.strings.insert(1015, u"The number is too small. Must be greater than %1."_s);
        resources.strings.insert(1040, u"Please enter a filename."_s);
        CInterfaceLocale::SetNumbers(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    ~DataExchange() override { CInterfaceLocale::Reset(); }

    FakeResourceLookup resources;
    MessageBoxRecorder recorder;
    CDialog dialog;
    QLineEdit* edit;
};

TEST_F(DataExchange, TextDoubleLoadsAndSaves)
{
    double value = 0.1;
    // Loading (false) writes the value into the edit: 0.1 shows as "0.1" and 1e20 as "1e+20".
    EXPECT_TRUE(DDX_TextDouble(dialog, false, 1001, value));
    EXPECT_EQ(edit->text(), u"0.1"_s);
    value = 1e20;
    DDX_TextDouble(dialog, false, 1001, value);
    EXPECT_EQ(edit->text(), u"1e+20"_s);

    // Saving (true) reads the edit back; trailing spaces are accepted, giving 1.5.
    edit->setText(u"1.5  "_s);
    EXPECT_TRUE(DDX_TextDouble(dialog, true, 1001, value));
    EXPECT_EQ(value, 1.5);
    EXPECT_TRUE(recorder.messages().isEmpty());

    // A stray character fails the save and leaves value at its last good 1.5. It also shows string
    // 1012 exactly once.
    edit->setText(u"1.5x"_s);
    EXPECT_FALSE(DDX_TextDouble(dialog, true, 1001, value));
    EXPECT_EQ(value, 1.5);
    ASSERT_EQ(recorder.messages().size(), 1);
    EXPECT_EQ(recorder.messages().first().stringId, 1012u);
    EXPECT_EQ(recorder.messages().first().text, u"Invalid character(s) in number."_s);
}

TEST_F(DataExchange, RangeAndFileNameShowTheirMessage)
{
    EXPECT_TRUE(DDV_DoubleRange(false, 0, 0, 10, 8)); // loading checks nothing
    // When saving, this check fails and shows string 1015 with its %1 filled as 0.
    EXPECT_FALSE(DDV_DoubleRange(true, 0, 0, 10, 8, edit));
    ASSERT_EQ(recorder.messages().size(), 1);
    EXPECT_EQ(recorder.messages().first().stringId, 1015u);
    EXPECT_EQ(recorder.messages().first().text, u"The number is too small. Must be greater than 0."_s);

    // A name of only spaces fails with string 1040. An accepted name is trimmed in place, so "
    // a.txt " becomes "a.txt".
    QString name = u"  "_s;
    EXPECT_FALSE(DDV_FileName(true, name, false));
    ASSERT_EQ(recorder.messages().size(), 2);
    EXPECT_EQ(recorder.messages().last().stringId, 1040u);
    name = u" a.txt "_s;
    EXPECT_TRUE(DDV_FileName(true, name, false));
    EXPECT_EQ(name, u"a.txt"_s);
}

TEST_F(DataExchange, MessageBoxReporterShowsTheTextWithOk)
{
    // The message-box reporter is installed only for this call and removed again. It shows the
    // text with just an OK button.
    SetUserMessageReporter(&IErrorReporterMsgBox::Instance());
    ShowUserMessage(u"Disk full while accessing x."_s);
    SetUserMessageReporter(nullptr);
    ASSERT_EQ(recorder.messages().size(), 1);
    EXPECT_EQ(recorder.messages().first().text, u"Disk full while accessing x."_s);
    EXPECT_EQ(recorder.messages().first().flags & MB_TYPEMASK, MB_OK);
}

} // namespace
