// ctest-label: qmexam
// Exam pages appended to the exam's manifest, in the order they are written.
#include "framework/xml/xml_helpers.h"
#include "model/course/manifest.h"
#include "model/course/manifest_item.h"

#include <gtest/gtest.h>

#include <stdexcept>

// AppendItem puts each page last among the default organization's top-level items, with a fresh
// identifier. It throws std::invalid_argument once no organization is left to take it.
TEST(ManifestAppend, PagesGoLastIntoTheDefaultOrganization)
{
    CManifest manifest;
    ASSERT_TRUE(manifest.CreateNew());
    manifest.AppendItem(QStringLiteral("Welcome"), QStringLiteral("T0001.html"), 10, -1);
    manifest.AppendItem(QStringLiteral("Page 1"), QStringLiteral("T0010.html"), 3, 2);
    // -1 selects the default organization rather than an index.
    const XmlElement organization = manifest.GetOrganization(-1);
    const XmlNodeList items = XmlSelectNodes(organization, QStringLiteral("item"));
    ASSERT_EQ(XmlGetLength(items), 2);
    // Item 1 is the second page appended, so the order of writing is the order in the document.
    CManifestItem second(XmlGetItem(items, 1));
    EXPECT_EQ(second.GetTitle(), QStringLiteral("Page 1"));
    EXPECT_EQ(second.GetHref(), QStringLiteral("T0010.html"));
    EXPECT_NE(XmlGetAttribute(XmlGetItem(items, 0), QStringLiteral("identifier")),
              XmlGetAttribute(XmlGetItem(items, 1), QStringLiteral("identifier")));

    // Without organizations there is nowhere to put a page.
    while (manifest.GetOrganizationCount() > 0)
        ASSERT_TRUE(manifest.DeleteOrganization(0));
    EXPECT_THROW(manifest.AppendItem(QStringLiteral("x"), QStringLiteral("x.html"), 10, -1), std::invalid_argument);
}
