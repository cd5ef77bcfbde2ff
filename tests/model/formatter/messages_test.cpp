// ctest-label: formatter
#include "tests/model/formatter/formatter_fixture.h"

#include "model/formatter/ad_exception.h"
#include "platform/resources/resource_lookup.h"

using namespace Qt::StringLiterals;

namespace {

// String table with a few texts; everything else is missing.
class FakeStrings final : public Resources::ResourceLookup
{
public:
    // Only three ids have text; every other id returns nullopt, so other numbers show the fallback
    // forms.
    std::optional<QString> string(uint32_t id) const override
    {
        switch (id) {
        case 61858: return u"%1 was not found."_s;
        case 28225: return u"Unknown directive."_s;
        case 28232: return u"Text set twice."_s;
        default: return std::nullopt;
        }
    }
    std::optional<Resources::Menu> menu(uint32_t) const override { return std::nullopt; }
    std::optional<Resources::Dialog> dialog(uint32_t) const override { return std::nullopt; }
    std::optional<Resources::Toolbar> toolbar(uint32_t) const override { return std::nullopt; }
    std::optional<Resources::AcceleratorTable> accelerators(uint32_t) const override { return std::nullopt; }
    std::optional<QByteArray> custom(const QString&, const QString&) const override { return std::nullopt; }
};

class FormatterMessages : public FormatterFixture
{
protected:
    void SetUp() override
    {
        FormatterFixture::SetUp();
        // The fake table is installed after the base SetUp and removed in TearDown before the base
        // TearDown, so no test sees a dangling table.
        Resources::ResourceLookup::setCurrent(&strings);
    }
    void TearDown() override
    {
        Resources::ResourceLookup::setCurrent(nullptr);
        FormatterFixture::TearDown();
    }
    FakeStrings strings;
};

TEST_F(FormatterMessages, Composition)
{
    ReportFormatError(u"a.fmt"_s, 12, 28225, QString());
    ReportFormatError(u"a.fmt"_s, 12, 28226, u"nosuch"_s);
    ReportFormatError(QString(), -1, 2, QString());
    ReportFormatError(QString(), 7, 28225, u"x"_s);
    ReportFormatError(u"b.fmt"_s, -1, 99999, QString());
    EXPECT_EQ(reports.texts, (QStringList{u"a.fmt (12): Unknown directive."_s, u"a.fmt (12): Error 28226 (nosuch)"_s,
                                          u"%1 was not found."_s, u" (7)Unknown directive. (x)"_s,
                                          u"b.fmt: Error 99999"_s}));
}

TEST_F(FormatterMessages, EngineExceptions)
{
    doc.ReportException(CAdException(28232, u"pre"_s));
    doc.ReportException(CAdException(28250, u"$1$1"_s));
    // With text, the quoted text comes before the argument. Without it, the number is shown in
    // decimal and hex: 28250 = 0x6E5A.
    EXPECT_EQ(reports.texts,
              (QStringList{u"'Text set twice.' pre"_s, u"Caught exception. Error code 28250 (6E5Ah) $1$1"_s}));
}

} // namespace
