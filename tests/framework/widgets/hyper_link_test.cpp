// ctest-label: frames
#include "framework/core/process_start.h"
#include "framework/widgets/hyper_link.h"
#include "platform/classlib/message_box_recorder.h"
#include "platform/registry/registry.h"
#include "tests/support/test_environment.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class HyperLinkTest : public ::testing::Test
{
protected:
    // Both the process launcher and the URL opener are replaced by recorders whose results the
    // tests set. TearDown puts the previous ones back.
    void SetUp() override
    {
        previousLauncher = SetProcessLauncher([this](const QStringList& commandArgs, bool) {
            starts << commandArgs;
            StartedProcess started;
            started.started = launcherSucceeds;
            return started;
        });
        previousOpener = CHyperLink::SetUrlOpener([this](const QString& address) {
            opened << address;
            return openerSucceeds;
        });
    }
    void TearDown() override
    {
        SetProcessLauncher(previousLauncher);
        CHyperLink::SetUrlOpener(previousOpener);
    }
    // Registers command as the open command of the "htmlfile" class that ".htm" points to, in the
    // test's scoped registry. The fallback tests expect this command to be started.
    void RegisterBrowser(const QString& command)
    {
        ASSERT_EQ(Registry::setValue(Registry::Hive::ClassesRoot, u".htm"_s, QString(),
                                     Registry::Value::fromString(u"htmlfile"_s)),
                  Registry::Status::Ok);
        ASSERT_EQ(Registry::setValue(Registry::Hive::ClassesRoot, u"htmlfile\\shell\\open\\command"_s, QString(),
                                     Registry::Value::fromString(command)),
                  Registry::Status::Ok);
    }
    // Presses at (2,2) and releases at the given point. Both events go straight to the label, so
    // no window has to be shown.
    void Click(QLabel& label, QPoint release)
    {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), label.mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&label, &press);
        QMouseEvent up(QEvent::MouseButtonRelease, QPointF(release), label.mapToGlobal(QPointF(release)),
                       Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&label, &up);
    }

    TestSupport::ScopedRegistry registry;
    MessageBoxRecorder recorder;
    QList<QStringList> starts;
    QStringList opened;
    bool openerSucceeds = true;
    bool launcherSucceeds = true;
    ProcessLauncher previousLauncher;
    CHyperLink::UrlOpener previousOpener;
};

TEST_F(HyperLinkTest, AddressAndTextFillEachOther)
{
    // A label's text becomes the address when none is set. An address set first fills an empty
    // label's text and tooltip, underlined and in the link colour.
    QLabel withText(u"https://a.example/"_s);
    CHyperLink fromText;
    fromText.Attach(&withText);
    EXPECT_EQ(fromText.GetUrl(), u"https://a.example/"_s);

    QLabel empty;
    CHyperLink fromAddress;
    fromAddress.SetUrl(u"https://b.example/"_s);
    fromAddress.Attach(&empty);
    EXPECT_EQ(empty.text(), u"https://b.example/"_s);
    EXPECT_EQ(empty.toolTip(), u"https://b.example/"_s);
    EXPECT_TRUE(empty.font().underline());
    EXPECT_EQ(fromAddress.CurrentColor(), CHyperLink::LinkColor());
}

TEST_F(HyperLinkTest, AClickOpensTheAddressAndTheLinkTurnsVisited)
{
    QLabel label(u"Orbelin"_s);
    label.resize(100, 20);
    CHyperLink link;
    link.SetUrl(u"https://orbelin.example/"_s);
    link.Attach(&label);

    // Pressed, moved off and released: nothing opens.
    Click(label, QPoint(500, 500));
    EXPECT_TRUE(opened.isEmpty());

    Click(label, QPoint(3, 3));
    EXPECT_EQ(opened, QStringList{u"https://orbelin.example/"_s});
    EXPECT_TRUE(link.IsVisited());
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(85, 26, 139));
    EXPECT_TRUE(recorder.messages().isEmpty());
    EXPECT_TRUE(starts.isEmpty());
}

TEST_F(HyperLinkTest, RefusedOpenFallsBackToTheRegisteredBrowser)
{
    // With the opener refusing, FollowLink falls back to the registered command. The quoted
    // program path loses its quotes, and "%1" becomes the whole address as one argument, spaces
    // and quotes included.
    openerSucceeds = false;
    RegisterBrowser(u"\"/opt/b/browser\" \"%1\""_s);
    QLabel label;
    CHyperLink link;
    link.SetUrl(u"https://orbelin.example/a page?x=1&y=\"2\""_s);
    link.Attach(&label);
    EXPECT_TRUE(link.FollowLink());
    ASSERT_EQ(starts.size(), 1);
    EXPECT_EQ(starts[0], (QStringList{u"/opt/b/browser"_s, u"https://orbelin.example/a page?x=1&y=\"2\""_s}));
    EXPECT_TRUE(link.IsVisited());
    EXPECT_TRUE(recorder.messages().isEmpty());

    // Arguments before the one with "%1" stay; those after it go.
    starts.clear();
    // "/usr/bin/web --new-window %1 --trailing" gives the program, "--new-window" and the address;
    // "--trailing" is dropped.
    RegisterBrowser(u"/usr/bin/web --new-window %1 --trailing"_s);
    EXPECT_TRUE(link.FollowLink());
    ASSERT_EQ(starts.size(), 1);
    EXPECT_EQ(starts[0], (QStringList{u"/usr/bin/web"_s, u"--new-window"_s, u"https://orbelin.example/a page?x=1&y=\"2\""_s}));
}

TEST_F(HyperLinkTest, FailuresNameTheirReason)
{
    openerSucceeds = false;
    struct Case
    {
        const char* name;
        std::optional<QString> browser;
        bool launches;
        uint32_t reason;
    };
    // With no browser registered the reason is 1287. An empty command, unbalanced quotes and a
    // failed start all give 1283.
    const Case cases[] = {
        {"no browser registered", std::nullopt, true, 1287},
        {"an empty command", u""_s, true, 1283},
        {"unbalanced quotes", u"\"/opt/b/browser %1"_s, true, 1283},
        {"the browser does not start", u"/opt/b/browser %1"_s, false, 1283},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh scoped registry, so the previous case's browser is gone.
        TestSupport::ScopedRegistry fresh;
        if (c.browser)
            RegisterBrowser(*c.browser);
        launcherSucceeds = c.launches;
        QLabel label;
        CHyperLink link;
        link.SetUrl(u"https://orbelin.example/"_s);
        link.Attach(&label);
        MessageBoxRecorder messages;
        EXPECT_FALSE(link.FollowLink());
        EXPECT_FALSE(link.IsVisited());
        ASSERT_EQ(messages.messages().size(), 1);
        // The user sees message 1280, with the reason's text appended after a blank line, and the
        // link stays unvisited.
        EXPECT_EQ(messages.messages()[0].stringId, 1280u);
        // The reason string must not be empty; otherwise the text comparison would pass on the
        // prefix alone.
        ASSERT_FALSE(LoadResourceString(c.reason).isEmpty());
        EXPECT_EQ(messages.messages()[0].text,
                  u"Unable to open hyperlink:\n\n"_s + LoadResourceString(c.reason));
    }
    // Code 31 gives 1287, the same id the no-browser case showed, and 99 gives 1281.
    EXPECT_EQ(CHyperLink::ErrorStringId(31), 1287u);
    EXPECT_EQ(CHyperLink::ErrorStringId(5), 1285u);
    EXPECT_EQ(CHyperLink::ErrorStringId(99), 1281u);
}

} // namespace
