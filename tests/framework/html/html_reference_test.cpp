// ctest-label: html
#include "framework/html/html_reference.h"

#include <gtest/gtest.h>

namespace {

// One row of the table: the reference as written in a page, the kind it must resolve to, and the
// expected path, which is empty for anything that is not a relative file.
struct ReferenceCase
{
    const char16_t* written;
    HtmlReferenceKind kind;
    const char16_t* path;
};

class HtmlReferenceTest : public testing::TestWithParam<ReferenceCase>
{
};

} // namespace

TEST_P(HtmlReferenceTest, ReadsAsABrowserDoes)
{
    const ReferenceCase& c = GetParam();
    const HtmlReference reference = HtmlResolveReference(QString::fromUtf16(c.written));
    // Kind is compared as int so a failure prints numbers, and the written text is streamed with
    // each check to name the failing case.
    EXPECT_EQ(int(reference.kind), int(c.kind)) << QString::fromUtf16(c.written).toStdString();
    EXPECT_EQ(reference.path, QString::fromUtf16(c.path)) << QString::fromUtf16(c.written).toStdString();
}

// Spaces at both ends are trimmed and backslashes become slashes. The path ends at the first "#"
// or "?", and escapes are decoded only afterwards, so "%23" and "%3F" stay in the name. A "%"
// without two hex digits after it is kept. A leading slash is dropped, and a reference with no
// path left is NoFile. Schemes other than file are Url. File URLs, drive and UNC paths, and
// escapes decoding to NUL or to invalid UTF-8 are Unusable.
INSTANTIATE_TEST_SUITE_P(
    Cases, HtmlReferenceTest,
    testing::Values(
        ReferenceCase{u"images/a%20b.png", HtmlReferenceKind::Relative, u"images/a b.png"},
        ReferenceCase{u"pic.png?v=2", HtmlReferenceKind::Relative, u"pic.png"},
        ReferenceCase{u"b.html#sec", HtmlReferenceKind::Relative, u"b.html"},
        ReferenceCase{u"b.html#sec?x", HtmlReferenceKind::Relative, u"b.html"},
        ReferenceCase{u" sub\\%C3%A4rger.htm?a=%20 ", HtmlReferenceKind::Relative, u"sub/\u00e4rger.htm"},
        // Escaped delimiters are part of the name, and a lone "%" stays.
        ReferenceCase{u"a%23b%3Fc.png", HtmlReferenceKind::Relative, u"a#b?c.png"},
        ReferenceCase{u"100%.png", HtmlReferenceKind::Relative, u"100%.png"},
        ReferenceCase{u"50%2.png", HtmlReferenceKind::Relative, u"50%2.png"},
        ReferenceCase{u"/root.css", HtmlReferenceKind::Relative, u"root.css"},
        ReferenceCase{u"../up/x.js", HtmlReferenceKind::Relative, u"../up/x.js"},
        ReferenceCase{u"", HtmlReferenceKind::NoFile, u""},
        ReferenceCase{u"#top", HtmlReferenceKind::NoFile, u""},
        ReferenceCase{u"?only=query", HtmlReferenceKind::NoFile, u""},
        ReferenceCase{u"/", HtmlReferenceKind::NoFile, u""},
        ReferenceCase{u"http://example.com/a.png", HtmlReferenceKind::Url, u""},
        ReferenceCase{u"mailto:someone@example.com", HtmlReferenceKind::Url, u""},
        ReferenceCase{u"javascript:void(0)", HtmlReferenceKind::Url, u""},
        ReferenceCase{u"file:///etc/passwd", HtmlReferenceKind::Unusable, u""},
        ReferenceCase{u"c:\\windows\\x.png", HtmlReferenceKind::Unusable, u""},
        ReferenceCase{u"\\\\server\\share\\x.png", HtmlReferenceKind::Unusable, u""},
        ReferenceCase{u"a%00b.png", HtmlReferenceKind::Unusable, u""},
        ReferenceCase{u"a%FFb.png", HtmlReferenceKind::Unusable, u""}));
