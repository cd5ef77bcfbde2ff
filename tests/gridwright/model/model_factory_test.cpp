// ctest-label: chartengine
#include "gridwright/model/model_factory.h"
#include "gridwright/model/model_info.h"
#include "gridwright/model/model_kinds.h"
#include "tests/gridwright/model/chart_test_support.h"
#include "tests/gridwright/svg/svg_test_support.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

using namespace ChartTest;

TEST(ModelFactory, TypeListNamesTheKindsInTheirOrder)
{
    // Each round loads one language's resources and registers the kinds again; the list must still
    // hold six kinds after the kept entry, so a second registration adds no duplicates.
    for (const char* source : {"resources/gridwright/ENU.xml", "resources/gridwright/DEU.xml"}) {
        SvgTest::SourceResources resources(SvgTest::SourcePath(source));
        CModelFactory::Get().RegisterModelTypes();
        // The entry already in the list stays first, so FillTypeList appends rather than
        // replacing.
        QStringList items{u"kept"_s};
        CModelFactory::Get().FillTypeList(items);
        ASSERT_EQ(items.size(), 7) << source;
        EXPECT_EQ(items[0], u"kept"_s);
        for (int i = 1; i < 7; ++i) {
            EXPECT_FALSE(items[i].isEmpty()) << source << " kind " << i - 1;
            // Kind k takes string id 6000 + k of the loaded resources, e.g. item 3 is kind 2 and
            // id 6002.
            EXPECT_EQ(items[i], resources.strings.value(uint32_t(6000 + i - 1)));
        }
    }
    // Names are read when the list is filled, so reloading English after the German round gives
    // English names again.
    SvgTest::SourceResources english(SvgTest::SourcePath("resources/gridwright/ENU.xml"));
    QStringList items;
    CModelFactory::Get().FillTypeList(items);
    EXPECT_EQ(items, (QStringList{u"Points"_s, u"Lines"_s, u"Steps"_s, u"Pins"_s, u"Bars"_s, u"Areas"_s}));
}

TEST(ModelFactory, AKindThatCannotBeMadeShowsTheMemoryMessage)
{
    // A factory of its own keeps these two kinds apart from the shared instance's.
    CModelFactory factory;
    factory.AddKind({"CModelLine", 6001, []() -> std::shared_ptr<CModel> { throw std::bad_alloc(); }});
    factory.AddKind({"CModelPins", 6003, [] { return std::make_shared<CModelPins>(); }});
    RecordingHost host;
    // Kind 0's maker throws bad_alloc; CreateModel returns null and reports message 61706 to the
    // host once, and with no host it returns null without a report.
    EXPECT_EQ(factory.CreateModel(0, &host), nullptr);
    EXPECT_EQ(host.messages, (std::vector<uint32_t>{61706}));
    EXPECT_EQ(factory.CreateModel(0), nullptr); // without a host, silently
    EXPECT_NE(factory.CreateModel(1, &host), nullptr);
    EXPECT_EQ(host.messages.size(), 1u);
    // Indexes outside the two added kinds throw rather than return null.
    EXPECT_THROW(factory.CreateModel(2, &host), std::invalid_argument);
    EXPECT_THROW(factory.CreateModel(-1, &host), std::invalid_argument);
}
