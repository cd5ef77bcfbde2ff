// ctest-label: framework
#include "framework/core/resource_text.h"

#include "bytes_of.h"
#include "fake_resource_lookup.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Each case is stored as custom type 23 under a new name, R1.XSL, R2.XSL and so on, then loaded
// with the type given as a number. GetSize always reports the raw byte count, while the text
// follows the detected encoding, so the last case's text ends before its data does.
TEST(ResourceText, DecodesByTheTextTest)
{
    FakeResourceLookup resources;
    const std::pair<QByteArray, QString> cases[] = {
        {bytesOf({0xFF, 0xFE, 0x3C, 0x00, 0x61, 0x00, 0x3E, 0x00}), u"<a>"_s},
        {bytesOf({0x3C, 0x00, 0x61, 0x00, 0x3E, 0x00, 0x00, 0x00}), u"<a>"_s},
        {bytesOf({0xEF, 0xBB, 0xBF, 0xC3, 0xA9}), u"\u00E9"_s},
        {bytesOf({0x3C, 0x61, 0xE9, 0x3E}), u"<a\u00E9>"_s},
        {bytesOf({0x61, 0x00, 0x62}), u"a"_s},
    };
    int n = 0;
    for (const auto& [data, text] : cases) {
        const QString name = u"R%1.XSL"_s.arg(++n);
        resources.addCustom(u"23"_s, name, data);
        CResourceText resource;
        ASSERT_TRUE(resource.Load(name, 23)) << n;
        EXPECT_EQ(resource.GetSize(), data.size());
        EXPECT_EQ(resource.GetText(), text) << n;
    }
}

TEST(ResourceText, MissingResourceGivesEmptyText)
{
    FakeResourceLookup resources;
    CResourceText resource;
    // With nothing registered, Load fails for a type given as text and leaves size 0 and an empty
    // text.
    EXPECT_FALSE(resource.Load(u"TEMPLATE.SVG"_s, u"301"_s));
    EXPECT_EQ(resource.GetSize(), 0);
    EXPECT_TRUE(resource.GetText().isEmpty());
}

} // namespace
