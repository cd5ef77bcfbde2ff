// ctest-label: frames
#include "platform/classlib/event_guard.h"
#include "platform/classlib/message_box_recorder.h"
#include "platform/classlib/window_placement.h"
#include "tests/platform/classlib/test_app.h"
#include "tests/support/test_environment.h"

#include <QMenuBar>
#include <QScreen>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A record as a 32-bit program stores it, written field by field.
QByteArray Record(uint32_t showCmd, int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t length = 44)
{
    // Eleven little-endian 4-byte fields, 44 bytes in all: length, flags, show command, minimised
    // x and y, maximised x and y, then the normal rectangle as left, top, right and bottom.
    QByteArray bytes;
    const auto put = [&](uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes.append(char((value >> (8 * i)) & 0xFF));
    };
    put(length);
    put(0);       // flags
    put(showCmd);
    put(uint32_t(-1)); put(uint32_t(-1)); // minimised position
    put(uint32_t(-1)); put(uint32_t(-1)); // maximised position
    put(uint32_t(left)); put(uint32_t(top)); put(uint32_t(right)); put(uint32_t(bottom));
    return bytes;
}

TEST(WindowPlacementTest, StoredPlacementOnTodaysScreens)
{
    // Two screens side by side; the primary work area is the first screen less 30 pixels at the
    // top.
    const QList<QRect> screens{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    const QRect work(0, 30, 1920, 1050);
    struct Case
    {
        const char* name;
        QByteArray bytes;
        std::optional<Placement::Restored> expected;
    };
    const Case cases[] = {
        {"on the primary screen", Record(1, 100, 50, 900, 650), Placement::Restored{QRect(100, 50, 800, 600), 1}},
        {"on the second screen", Record(1, 2000, 100, 2600, 500), Placement::Restored{QRect(2000, 100, 600, 400), 1}},
        {"partly on a screen stays", Record(1, -300, -100, 100, 300), Placement::Restored{QRect(-300, -100, 400, 400), 1}},
        {"maximised", Record(3, 10, 10, 810, 610), Placement::Restored{QRect(10, 10, 800, 600), 3}},
        // Off every screen: into the primary work area, centred, its size kept.
        {"off every screen", Record(1, 5000, 3000, 5800, 3600), Placement::Restored{QRect(560, 255, 800, 600), 1}},
        // ... and cut to the work area where it does not fit.
        {"off and too large", Record(1, -9000, 0, -6000, 2000), Placement::Restored{QRect(0, 30, 1920, 1050), 1}},
        {"empty normal rectangle", Record(1, 100, 100, 100, 500), std::nullopt},
        {"right before left", Record(1, 500, 100, 100, 500), std::nullopt},
        {"one byte short", Record(1, 0, 0, 10, 10).left(43), std::nullopt},
        {"one byte too many", Record(1, 0, 0, 10, 10) + '\0', std::nullopt},
        {"a length field that is no record's", Record(1, 0, 0, 10, 10, 40), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto restored = Placement::FromBytes(c.bytes, screens, work);
        ASSERT_EQ(restored.has_value(), c.expected.has_value());
        if (!restored)
            continue;
        EXPECT_EQ(restored->normal, c.expected->normal);
        EXPECT_EQ(restored->showCmd, c.expected->showCmd);
    }
}

TEST(WindowPlacementTest, DefaultIsMostOfTheWorkAreaCentred)
{
    struct Case
    {
        const char* name;
        QRect work;
        QSize needed;
        QRect expected;
    };
    const Case cases[] = {
        {"three quarters, centred", QRect(0, 30, 1920, 1050), QSize(300, 200), QRect(240, 161, 1440, 787)},
        {"on a second screen", QRect(1920, 0, 1280, 1024), QSize(), QRect(2080, 128, 960, 768)},
        // A long menu bar widens it past the share, centred still.
        {"wide menu bar", QRect(0, 0, 1000, 800), QSize(900, 0), QRect(50, 100, 900, 600)},
        // Never beyond the work area, even where more would be needed.
        {"small work area", QRect(10, 20, 640, 480), QSize(2000, 900), QRect(10, 20, 640, 480)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Placement::DefaultRect(c.work, c.needed), c.expected);
    }
}

// A frame nobody placed opens at the default on its screen, as wide as its
// menu bar needs; one placed before its first show keeps that placement.
TEST(WindowPlacementTest, FrameWithoutPlacementOpensAtTheDefault)
{
    TestSupport::ScopedRegistry registry;
    CFrameWnd frame;
    // Thirty long titles make the menu bar's width the size the frame needs.
    for (int i = 0; i < 30; ++i)
        frame.menuBar()->addMenu(QStringLiteral("A rather long menu title %1").arg(i));
    const QRect work = frame.screen()->availableGeometry();
    const int menuWidth = frame.menuBar()->sizeHint().width();
    frame.show();
    // The needed size is the frame's minimum size hint, widened to the menu bar's width.
    EXPECT_EQ(frame.geometry(), Placement::DefaultRect(work, frame.minimumSizeHint().expandedTo(QSize(menuWidth, 0))));
    EXPECT_GE(frame.width(), std::min(menuWidth, work.width()));
    EXPECT_GT(frame.width(), work.width() / 2);
    EXPECT_TRUE(work.contains(frame.geometry()));

    // A geometry set before the first show counts as a placement, so the default is not applied.
    CFrameWnd placed;
    placed.setGeometry(40, 50, 320, 240);
    placed.show();
    EXPECT_EQ(placed.geometry(), QRect(40, 50, 320, 240));
}

TEST(WindowPlacementTest, MainFrameStoresItsPlacementWhenItCloses)
{
    TestSupport::ScopedRegistry registry;
    TestApp app;
    // Opening with an empty name creates a document and its main frame.
    ASSERT_NE(app.OpenDocumentFile({}), nullptr);
    CFrameWnd* frame = app.GetMainWnd();
    frame->setGeometry(40, 60, 700, 500);
    frame->show();
    // Closing the frame writes its placement as a 44-byte record under section "WindowPlacement",
    // entry "Placement".
    ASSERT_TRUE(frame->close());
    QByteArray stored;
    ASSERT_TRUE(app.GetProfileBinary(QStringLiteral("WindowPlacement"), QStringLiteral("Placement"), stored));
    ASSERT_EQ(stored.size(), 44);
    WinApi::WINDOWPLACEMENT record;
    ASSERT_TRUE(WinApi::fromBytes(stored, &record));
    EXPECT_EQ(record.showCmd, Placement::SW_SHOWNORMAL);
    // The stored normal rectangle converts back to the geometry the frame had when it closed.
    EXPECT_EQ(Placement::ToQRect(record.rcNormalPosition), frame->geometry());
}

TEST(EventGuardTest, ExceptionsFromCommandHandlersAreReportedAndTheProgramGoesOn)
{
    TestSupport::ScopedRegistry registry;
    TestApp app;
    ASSERT_NE(app.OpenDocumentFile({}), nullptr);
    CFrameWnd* frame = app.GetMainWnd();
    // A std::invalid_argument is reported by its string id, another std::exception by its message,
    // and a throw of something else still with some text. The command after them still runs.
    frame->OnCommand(40001, [] { throw std::invalid_argument("bad"); });
    frame->OnCommand(40002, [] { throw std::runtime_error("The disk is on fire."); });
    frame->OnCommand(40003, [] { throw 42; });
    int ran = 0;
    frame->OnCommand(40004, [&] { ++ran; });

    // The recorder is made after the app is set up, so it sees only the messages from the commands
    // below.
    MessageBoxRecorder recorder;
    for (CommandId id : {40001u, 40002u, 40003u, 40004u})
        frame->ExecuteCommand(id);
    ASSERT_EQ(recorder.messages().size(), 3);
    EXPECT_EQ(recorder.messages()[0].stringId, AFX_IDP_INVALID_ARGUMENT);
    EXPECT_EQ(recorder.messages()[1].text, QStringLiteral("The disk is on fire."));
    EXPECT_FALSE(recorder.messages()[2].text.isEmpty());
    EXPECT_EQ(ran, 1);

    // AfxCallGuarded returns true when the callable returns normally and false when it throws.
    EXPECT_TRUE(AfxCallGuarded([] {}));
    EXPECT_FALSE(AfxCallGuarded([] { throw std::logic_error("x"); }));
}

} // namespace
