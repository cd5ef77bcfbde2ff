// ctest-label: qmexam
// Which pool questions the filter leaves out, by their metadata and type.
#include "quizmint/core/exam_filter.h"

#include "framework/xml/xml_helpers.h"

#include <gtest/gtest.h>

namespace {

// Parses the text and returns the root element. A parse failure is recorded with the offending
// text.
XmlNode parse(const QString& text)
{
    XmlDocument doc;
    EXPECT_TRUE(XmlLoadText(doc, text)) << qPrintable(text);
    return doc.documentElement();
}

} // namespace

TEST(ExamFilter, SeverityBandsAndImages)
{
    struct Case { uint32_t severity; int band; int image; };
    // Checked points: 0 is band 0, 1–5 are band 1, 6–20 are band 2, then 50, 80, 95 and 96–100
    // fall in bands 3, 4, 5 and 6, and anything above 100 is band 7. The image equals the band
    // except for band 7, which has image 0.
    const Case cases[] = {{0, 0, 0},  {1, 1, 1},  {5, 1, 1},  {6, 2, 2},   {20, 2, 2},   {21, 3, 3},
                          {50, 3, 3}, {80, 4, 4}, {95, 5, 5}, {96, 6, 6},  {100, 6, 6},  {101, 7, 0},
                          {0xFFFFFFFFu, 7, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(SeverityBand(c.severity), c.band) << c.severity;
        EXPECT_EQ(SeverityImage(c.severity), c.image) << c.severity;
    }
}

TEST(ExamFilter, QuestionsByTheirBits)
{
    struct Case
    {
        const char* name;
        const char* item;
        CExamFilter filter;
        bool leftOut;
    };
    // Builds a filter with only one mask set through a pointer to member, so each case tests one
    // field while the others keep their defaults.
    auto only = [](uint32_t CExamFilter::*mask, uint32_t bits) {
        CExamFilter f;
        f.*mask = bits;
        return f;
    };
    // Each mask holds one bit per value, and a question is left out when the bit for its value is
    // clear. Missing metadata counts as value 0. The mapping differs by field: question type 10
    // uses bit 9, severity uses its band's bit, and system "0x3" is read as hexadecimal, giving
    // bit 3.
    const Case cases[] = {
        {"no filter", R"(<item type="1"/>)", CExamFilter(), false},
        {"no metadata is all 0", R"(<item type="1"/>)", only(&CExamFilter::category, 1), false},
        {"no metadata, bit 0 clear", R"(<item type="1"/>)", only(&CExamFilter::system, ~1u), true},
        {"severity 0", R"(<item type="1"><metadata severity="0"/></item>)", only(&CExamFilter::severityBand, 1), false},
        {"severity 5 is band 1", R"(<item type="1"><metadata severity="5"/></item>)",
         only(&CExamFilter::severityBand, 1 << 1), false},
        {"severity 6 is band 2", R"(<item type="1"><metadata severity="6"/></item>)",
         only(&CExamFilter::severityBand, 1 << 1), true},
        {"severity 100 is band 6", R"(<item type="1"><metadata severity="100"/></item>)",
         only(&CExamFilter::severityBand, 1 << 6), false},
        {"severity 101 is band 7", R"(<item type="1"><metadata severity="101"/></item>)",
         only(&CExamFilter::severityBand, 1 << 6), true},
        {"category 33 selects bit 1", R"(<item type="1"><metadata category="33"/></item>)",
         only(&CExamFilter::category, 1 << 1), false},
        {"category 33, bit 1 clear", R"(<item type="1"><metadata category="33"/></item>)",
         only(&CExamFilter::category, ~(1u << 1)), true},
        {"hardware kind", R"(<item type="1"><metadata type="1"/></item>)", only(&CExamFilter::metadataType, 1), true},
        {"question type 10 is bit 9", R"(<item type="10"/>)", only(&CExamFilter::questionType, 1 << 9), false},
        {"question type 1 is bit 0", R"(<item type="1"/>)", only(&CExamFilter::questionType, 1 << 9), true},
        {"system as hexadecimal", R"(<item type="2"><metadata system="0x3"/></item>)",
         only(&CExamFilter::system, 1 << 3), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.filter.IsFilteredOut(parse(QString::fromUtf8(c.item))), c.leftOut) << c.name;
}

TEST(ExamFilter, GroupsFollowTheirQuestions)
{
    CExamFilter filter;
    filter.questionType = 1 << 1; // multiple choice only
    // An item without a type is a group. It stays only if at least one of its child items passes,
    // so a childless group and a group holding only a type-1 question are both left out.
    EXPECT_TRUE(filter.IsFilteredOut(parse(QStringLiteral("<item title='g'/>"))));
    EXPECT_TRUE(filter.IsFilteredOut(parse(QStringLiteral("<item title='g'><item type='1'/></item>"))));
    EXPECT_FALSE(filter.IsFilteredOut(parse(QStringLiteral("<item title='g'><item type='1'/><item type='2'/></item>"))));
    // Nested groups, and only "item" children count.
    EXPECT_FALSE(filter.IsFilteredOut(
        parse(QStringLiteral("<item><metadata/><item type='0'><item type='2'/></item></item>"))));
    EXPECT_TRUE(filter.IsFilteredOut(
        parse(QStringLiteral("<item><material><item type='2'/></material><item type='0'/></item>"))));
    // Without a filter, an empty group is still left out.
    EXPECT_TRUE(CExamFilter().IsFilteredOut(parse(QStringLiteral("<item/>"))));
}
