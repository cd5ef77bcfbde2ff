// ctest-label: pagetools
#include "editor/htmltools/control_catalogue.h"

#include "platform/registry/registry.h"
#include "tests/editor/htmltools/control_registry_fixture.h"
#include "tests/support/test_environment.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

using Registry::Hive;

// The current user's section where shown controls are recorded, one value per braced class id.
const QString kProfileKey = QStringLiteral("Software\\Orbelin\\Editor\\ActiveX Controls");
const QUuid kGood(QStringLiteral("{11111111-2222-3333-4444-555555555555}"));
const QUuid kSecond(QStringLiteral("{AAAAAAAA-2222-3333-4444-555555555555}"));
const QUuid kNoName(QStringLiteral("{22222222-2222-3333-4444-555555555555}"));
const QUuid kNoServerFile(QStringLiteral("{33333333-2222-3333-4444-555555555555}"));
const QUuid kNoServerKey(QStringLiteral("{44444444-2222-3333-4444-555555555555}"));
// Only kGood and kSecond are complete controls; each of the others lacks one part: its name, its
// server file, its server key or the control category.
const QUuid kNotAControl(QStringLiteral("{55555555-2222-3333-4444-555555555555}"));

// A fresh registry with classes of every kind; the server files of the good
// ones exist.
class ControlCatalogue : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(files.isValid());
        const QString server = files.filePath(QStringLiteral("control.so"));
        ASSERT_TRUE(TestSupport::writeFile(server, "server"));
        // kGood uses an in-process server key and kSecond a local-server key, yet both are listed,
        // so either kind of server key counts.
        ControlRegistry::AddClass(kGood, QStringLiteral("Good Control"), QStringLiteral("InprocServer32"), server, true);
        ControlRegistry::AddClass(kSecond, QStringLiteral("Second Control"), QStringLiteral("LocalServer32"), server, true);
        ControlRegistry::AddClass(kNoName, QString(), QStringLiteral("InprocServer32"), server, true);
        ControlRegistry::AddClass(kNoServerFile, QStringLiteral("Gone"), QStringLiteral("InprocServer32"),
                 files.filePath(QStringLiteral("missing.so")), true);
        ControlRegistry::AddClass(kNoServerKey, QStringLiteral("No Server"), QString(), QString(), true);
        ControlRegistry::AddClass(kNotAControl, QStringLiteral("Plain Class"), QStringLiteral("InprocServer32"), server, false);
    }

    // Class ids in list order, so whole lists compare with one check.
    static QList<QUuid> ids(const QList<ActiveXControlClass>& classes)
    {
        QList<QUuid> result;
        for (const ActiveXControlClass& c : classes)
            result.append(c.classId);
        return result;
    }

    TestSupport::ScopedRegistry registry;
    QTemporaryDir files;
};

TEST_F(ControlCatalogue, ListsNamedControlsWithAServerFile)
{
    CControlCatalogue catalogue;
    // With no values in the profile section, every listed control lands in Hidden.
    catalogue.Load(kProfileKey);
    // First use: nothing shown yet.
    EXPECT_TRUE(catalogue.Shown().isEmpty());
    // Of the six classes, only the two complete ones are listed.
    ASSERT_EQ(catalogue.Hidden().size(), 2);
    EXPECT_EQ(ids(catalogue.Hidden()), (QList<QUuid>{kGood, kSecond}));
    EXPECT_EQ(catalogue.Hidden().first().name, u"Good Control");
    EXPECT_EQ(catalogue.Hidden().first().serverPath, files.filePath(QStringLiteral("control.so")));
}

TEST_F(ControlCatalogue, TheProfileHoldsExactlyTheTickedControls)
{
    // A stale entry of a class no longer registered goes with the section.
    ASSERT_EQ(Registry::setValue(Hive::CurrentUser, kProfileKey, CControlCatalogue::BracedId(kNoName),
                                 Registry::Value::fromDWord(1)),
              Registry::Status::Ok);
    CControlCatalogue catalogue;
    catalogue.Load(kProfileKey);
    // Customize takes one tick per entry of All(), in the same order, so {false, true} shows
    // kSecond only.
    ASSERT_EQ(catalogue.All().size(), 2);
    catalogue.Customize({false, true});
    EXPECT_EQ(ids(catalogue.Shown()), QList<QUuid>{kSecond});
    EXPECT_EQ(ids(catalogue.Hidden()), QList<QUuid>{kGood});
    // Saving rewrites the section: the stale kNoName value goes, and only the ticked id remains,
    // stored as 1.
    ASSERT_TRUE(catalogue.SaveShown(kProfileKey));
    EXPECT_EQ(Registry::valueNames(Hive::CurrentUser, kProfileKey),
              QStringList{QStringLiteral("{AAAAAAAA-2222-3333-4444-555555555555}")});
    EXPECT_EQ(Registry::dwordValue(Hive::CurrentUser, kProfileKey, CControlCatalogue::BracedId(kSecond)), 1u);

    // The next opening shows it; any value but 0 counts as shown.
    ASSERT_EQ(Registry::setValue(Hive::CurrentUser, kProfileKey, CControlCatalogue::BracedId(kGood),
                                 Registry::Value::fromDWord(7)),
              Registry::Status::Ok);
    // kGood was set to 7 and still counts as shown; Shown() keeps catalogue order, not the order
    // in which the values were written.
    CControlCatalogue reopened;
    reopened.Load(kProfileKey);
    EXPECT_EQ(ids(reopened.Shown()), (QList<QUuid>{kGood, kSecond}));
    EXPECT_TRUE(reopened.Hidden().isEmpty());
}

TEST_F(ControlCatalogue, ACreatableClassNeedsItsEntryAndServerFile)
{
    // Checks one class by id: a missing server file, a missing server key or an unregistered
    // random id each give false.
    EXPECT_TRUE(CControlCatalogue::CanCreate(kGood));
    EXPECT_FALSE(CControlCatalogue::CanCreate(kNoServerFile));
    EXPECT_FALSE(CControlCatalogue::CanCreate(kNoServerKey));
    EXPECT_FALSE(CControlCatalogue::CanCreate(QUuid::createUuid()));
}

TEST(ControlMarkup, AnEmptyObjectOfTheDefaultSizeInItsOwnParagraph)
{
    // The lower-case id comes out upper-cased after "clsid:" without braces, at the default 100 by
    // 200 size, wrapped in a paragraph with CRLF line breaks.
    EXPECT_EQ(CControlCatalogue::InsertMarkup(QUuid(QStringLiteral("{abcdef01-2222-3333-4444-555555555555}"))),
              u"<p>\r\n<object classid=\"clsid:ABCDEF01-2222-3333-4444-555555555555\" width=\"100\" "
              u"height=\"200\"></object>\r\n</p>");
}

} // namespace
