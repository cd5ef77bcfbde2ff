// ctest-label: formatter
#include "tests/model/formatter/formatter_fixture.h"

#include "model/formatter/text_scan.h"

#include <QDate>

using namespace Qt::StringLiterals;

namespace {

// One topic tag "t" and paragraph tags whose format writes their first field
// in brackets; the tag name chooses the rest flag.
const char16_t kFieldFormat[] = uR"([topic]
.tag=t,all,1,1,$1
[paragraph]
.tag=n,all,1,2
.format=[$1]
.tag=r,all,1,2,1
.format=[$1]
.tag=raw,all,1,2,2
.format=[$1]
.tag=nb,all,1,2,3
.format=[$1]
.tag=first,all,1,2
.format={§1}
.tag=file,all,1,2
.format={#1}
.tag=lib,all,1,2,2
.formatter=libsomething.so
.format=[$1]
[text]
.tag=b,all,1
.format=<b>$1</b>
.tag=pairs,all,-2
.pre=(
.format=$1=$2;
.post=)
[constant]
.output=all
.define=nbsp,&nbsp;
.define=C,cv
[token]
.output=all,html
.token=<,&lt;
.token=>,&gt;
.token=&,&amp;
.token=^p,<br>
.highcharmask=&#%d;
)";

// Every test here starts from the kFieldFormat entries, and any load report fails SetUp.
class FormatterExpansion : public FormatterFixture
{
protected:
    void SetUp() override
    {
        FormatterFixture::SetUp();
        ASSERT_TRUE(Load(QString::fromUtf16(kFieldFormat))) << reports.All().toStdString();
    }
    // The output of one tag in a topic of its own.
    QString Write(const QString& tagName, const QString& field)
    {
        // Topic t has no format text, so the output is just the one paragraph's bracketed field.
        return Format(u"@doc\n@t T\n@"_s + tagName + u' ' + field + u'\n');
    }
};

// n applies the token table and removes backslash escapes. r keeps the backslashes but still
// translates tokens. raw writes the field unchanged. Characters outside the token table use
// .highcharmask: é becomes &#233;, and the emoji, a surrogate pair in UTF-16, becomes one
// &#128512;. Constants and text tags such as <b ...> expand only for n. The {#1} format turns "My
// key.1" into "My_key_1".
TEST_F(FormatterExpansion, FieldRulesByRestFlag)
{
    const struct
    {
        QString tag;
        QString field;
        QString expected;
    } cases[] = {
        {u"n"_s, u"a\\<b"_s, u"[a&lt;b]"_s},
        {u"r"_s, u"a\\<b"_s, u"[a\\&lt;b]"_s},
        {u"raw"_s, u"a\\<b"_s, u"[a\\<b]"_s},
        {u"n"_s, u"x\\y \\\\ \\$ \\."_s, u"[x\\y \\ $ .]"_s},
        {u"r"_s, u"a\\/b\\@c\\$"_s, u"[a/b@c\\$]"_s},
        {u"n"_s, u"a & b > \u00e9"_s, u"[a &amp; b &gt; &#233;]"_s},
        {u"n"_s, u"\U0001F600"_s, u"[&#128512;]"_s},
        {u"raw"_s, u"a & <b>"_s, u"[a & <b>]"_s},
        {u"nb"_s, u"a  b"_s, u"[a&nbsp;&nbsp;b]"_s},
        {u"n"_s, u"a  b"_s, u"[a  b]"_s},
        {u"n"_s, u"$(C)!"_s, u"[cv!]"_s},
        {u"r"_s, u"$(C)"_s, u"[$(C)]"_s},
        {u"n"_s, u"x <b bold> y"_s, u"[x <b>bold</b> y]"_s},
        {u"r"_s, u"x <b bold>"_s, u"[x &lt;b bold&gt;]"_s},
        {u"n"_s, u"<pairs a::1::b::2>"_s, u"[(a=1;b=2;)]"_s},
        {u"n"_s, u"<#define k=v,w=2>$(k)$(w)"_s, u"[v2]"_s},
        {u"file"_s, u"My key.1"_s, u"{My_key_1}"_s},
        {u"lib"_s, u"a<b"_s, u"[a<b]"_s},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Write(c.tag, c.field), c.expected) << c.tag.toStdString() << ": " << c.field.toStdString();
        // Only the lib case may leave reports. Reports are cleared after each case so the next
        // check starts empty.
        EXPECT_TRUE(reports.texts.isEmpty() || c.tag == u"lib") << c.field.toStdString() << reports.All().toStdString();
        reports.texts.clear();
    }
}

// Here 100000 unclosed "<b" references plus a trailing "<#x" are written as translated text from
// the first to the last. The expected file-name length, 3 * 199999 for an input of 200001
// characters, pins the result for a long run of unmatched '<'.
TEST_F(FormatterExpansion, FieldsFullOfUnclosedReferencesEnd)
{
    QString field;
    for (int i = 0; i < 100000; ++i)
        field += u"<b"_s;
    const QString out = Write(u"n"_s, field + u"<#x"_s);
    EXPECT_TRUE(out.startsWith(u"[&lt;b&lt;b"_s));
    EXPECT_TRUE(out.endsWith(u"&lt;#x]"_s));
    EXPECT_TRUE(reports.Has(28267));
    EXPECT_EQ(TextScan::MakeFileNameFromTopic(QString(200000, u'<') + u">"_s).size(), 3 * 199999);
}

// A single newline in an n field becomes " \r\n", and a blank line becomes the ^p token <br>. For
// r, the line's leading spaces are kept. The § format stops at the first blank line, so p2 is
// dropped.
TEST_F(FormatterExpansion, LineEndsInFields)
{
    EXPECT_EQ(Write(u"n"_s, u"l1\n l2"_s), u"[l1 \r\n l2]");
    EXPECT_EQ(Write(u"n"_s, u"p1\n\np2"_s), u"[p1<br>\r\np2]");
    EXPECT_EQ(Write(u"r"_s, u"l1\n  l2"_s), u"[l1\r\n  l2]");
    EXPECT_EQ(Write(u"first"_s, u"p1\nmore\n\np2"_s), u"{p1 \r\nmore}");
}

// Reports are cleared before each case so that Has() sees only that field's numbers. A pairs
// reference with an odd item count writes nothing. #include and unknown directives drop themselves
// but keep the following "x". An unclosed or empty reference is written as translated text. An
// undefined constant writes its bare name.
TEST_F(FormatterExpansion, BadFieldReferencesAreReported)
{
    const struct
    {
        QString field;
        QString expected;
        int number;
    } cases[] = {
        {u"<pairs a::1::b>"_s, u"[]"_s, 28290},
        {u"<nosuch q>"_s, u"[<nosuch q>]"_s, 28273},
        {u"<#include /etc/passwd>x"_s, u"[x]"_s, 28246},
        {u"<#other arg>x"_s, u"[x]"_s, 28246},
        {u"<#define no end"_s, u"[&lt;#define no end]"_s, 28230},
        {u"< >"_s, u"[&lt; &gt;]"_s, 28230},
        {u"<b unclosed"_s, u"[&lt;b unclosed]"_s, 28267},
        {u"$(undefined)"_s, u"[undefined]"_s, 28268},
    };
    for (const auto& c : cases) {
        reports.texts.clear();
        EXPECT_EQ(Write(u"n"_s, c.field), c.expected) << c.field.toStdString();
        EXPECT_TRUE(reports.Has(c.number)) << c.field.toStdString() << ": " << reports.All().toStdString();
    }
}

// A second format for format-text references, escape codes and topic layout.
const char16_t kPageFormat[] = uR"([file]
.tag=file,all
.pre=<html>
.post=</html>
.tag=side,all
.pre=<side>
.post=</side>
[topic]
.tag=qa,all,2,1,$1
.pre=<h1>$!n</h1>
.post=<hr>
.tag=hidden,all,1,1,$1,none
.tag=part,all,1,1,$1,file,1
.pre=<part>
.post=</part>
.tag=other,all,1,1,$1,side
.tag=ordered,all,1,1,$1
.order=c b
[paragraph]
.tag=a,all,1,1
.pre=<A>
.post=</A>
.format=a$1
.tag=b,all,1,2,0,0
.pre=<B>
.post=</B>
.format=b$1
.tag=c,all,1,2
.format=c$1
.tag=f,all,1,3
.format=$2
.tag=x,all,1,3
.format=$$ ## ^^ ^n $!i+ $!i+ $!j $!T $!B $!t $zz.1 $a.1 $a1
.tag=bad,all,1,3
.format=$!Z ^x $%
.tag=ref,all,1,3
.format=${$1,*}
.tag=fld,all,1,3
.format=${$1,1}
.tag=date,all,1,3
.format=$!D(%Y)|$!i0$!i
.tag=dg,all,1,3
.format=$[steps]
.tag=s,all,1,3
[diagram]
.tag=steps,all,s
.pre=(
.formatfirst=F$1
.format=M$1
.formatlast=L$1
.post=)
.cancelifpresent=stop
[token]
.output=all,html
.token=<,&lt;
)";

// Every test here starts from kPageFormat.
class FormatterPage : public FormatterFixture
{
protected:
    void SetUp() override
    {
        FormatterFixture::SetUp();
        ASSERT_TRUE(Load(QString::fromUtf16(kPageFormat))) << reports.All().toStdString();
    }
};

// The hidden topic writes nothing. The closing text comes from the side entry used by the last
// written topic, other. When the first topic is hidden, no file pre text is written at all.
TEST_F(FormatterPage, FilePreAndPostFrameTheStream)
{
    const QString out = Format(u"@doc\n@qa One|1\n@hidden H\n@other Two\n"_s);
    EXPECT_EQ(out, u"<html><h1>One</h1><hr></side>"_s) << "post of the last written topic's file entry";

    const QString noPre = Format(u"@doc\n@hidden H\n@qa One|1\n"_s);
    EXPECT_EQ(noPre, u"<h1>One</h1><hr></html>"_s) << "a first topic of kind none means no pre text";
}

// A level-1 paragraph stays open across the deeper b paragraphs and later level-1 ones: </A> comes
// only after a4c5, before the topic's <hr>.
TEST_F(FormatterPage, ParagraphsNestByLevel)
{
    EXPECT_EQ(Format(u"@doc\n@qa T|1\n@a 1\n@b 2\n@b 3\n@a 4\n@c 5\n"_s),
              u"<html><h1>T</h1><A>a1<B>b2</B><B>b3</B>a4c5</A><hr></html>"_s);
}

// more.fmt adds a level-3 tag d to the loaded format. Following .order=c b, c3 comes first with
// its d4, then b1 with d2, then the unlisted a5.
TEST_F(FormatterPage, OrderWritesNamedTagsFirstWithTheirDeeperTags)
{
    ASSERT_TRUE(Load(u"[paragraph]\n.tag=d,all,1,3\n.format=d$1\n"_s, u"more.fmt"_s));
    EXPECT_EQ(Format(u"@doc\n@ordered O\n@b 1\n@d 2\n@c 3\n@d 4\n@a 5\n"_s),
              u"<html>c3d4<B>b1d2</B><A>a5</A></html>"_s);
}

// $!j yields 0 even though it was set to 7. $!i+ counts 1 then 2. Doubled $, # and ^ each write
// one character, and $a.1 writes field 1 of tag a, "A1". The malformed $a1 stays as text and is
// reported.
TEST_F(FormatterPage, ReferencesAndEscapeCodes)
{
    // A run starts its counters at 0, whatever an earlier run left.
    CFormatterGlobals::Instance().Counter(u'j')[0] = 7;
    const QString out = Format(u"@doc\n@qa Word: second|1\n@a A1\n@x 1\n"_s);
    EXPECT_EQ(out, u"<html><h1>Word: second</h1><A>aA1$ # ^ \r\n 1 2 0 QA  SECOND qa  A1 $a1</A><hr></html>"_s)
        << reports.All().toStdString();
    EXPECT_TRUE(reports.Has(28264)) << "$a1 is malformed; $zz.1 names no tag and writes nothing";

    // So the same input formatted again gives the same text.
    const QString again = Format(u"@doc\n@qa W|1\n@x 1\n"_s);
    EXPECT_TRUE(again.contains(u" 1 2 0 ")) << again.toStdString();
}

// $!D(%Y) writes the current year. After the |, the output is 0 even though counter i was set to
// 5.
TEST_F(FormatterPage, DateCodeAndCounterReset)
{
    CFormatterGlobals::Instance().Counter(u'i')[0] = 5;
    const QString out = Format(u"@doc\n@qa T|1\n@date x\n"_s);
    EXPECT_TRUE(out.contains(QString::number(QDate::currentDate().year()) + u"|0<hr>"_s)) << out.toStdString();
}

// Unknown codes ^x and $% stay in the output as text, and each bad code is reported.
TEST_F(FormatterPage, UnknownCodesAreReported)
{
    const QString out = Format(u"@doc\n@qa T|1\n@bad x\n"_s);
    EXPECT_TRUE(out.contains(u" ^x $%")) << out.toStdString();
    for (int number : {28285, 28261, 28209})
        EXPECT_TRUE(reports.Has(number)) << number << reports.All().toStdString();
}

// ${$1,*} writes topic P in place, so <part></part> appears only at the reference. ${$1,1} writes
// field 1 of topic Q, "second". A key that names no topic is reported.
TEST_F(FormatterPage, TopicReferences)
{
    const QString source = u"@doc\n@qa T|1\n@ref P\n@fld Q\n@part P\n@qa Q|second\n"_s;
    EXPECT_EQ(Format(source), u"<html><h1>T</h1><part></part>second<hr><h1>Q</h1><hr></html>"_s)
        << reports.All().toStdString();
    Format(u"@doc\n@qa T|1\n@ref missing\n"_s);
    EXPECT_TRUE(reports.Has(28296));
}

// A topic referencing itself writes its heading a second time and then stops, and the output still
// closes with <hr></html>.
TEST_F(FormatterPage, SelfReferenceStops)
{
    const QString out = Format(u"@doc\n@qa T|1\n@ref T\n"_s);
    EXPECT_TRUE(out.startsWith(u"<html><h1>T</h1><h1>T</h1>")) << out.left(80).toStdString();
    EXPECT_TRUE(out.endsWith(u"<hr></html>"));
}

// Three items use the first, middle and last formats. A single item uses only formatfirst. When a
// stop tag is present, the whole diagram is dropped, including its ( and ).
TEST_F(FormatterPage, DiagramFormatsItsItems)
{
    EXPECT_EQ(Format(u"@doc\n@qa T|1\n@dg\n@s 1\n@s 2\n@s 3\n"_s), u"<html><h1>T</h1>(F1M2L3)<hr></html>"_s);
    EXPECT_EQ(Format(u"@doc\n@qa T|1\n@dg\n@s 1\n"_s), u"<html><h1>T</h1>(F1)<hr></html>"_s);
    ASSERT_TRUE(Load(u"[paragraph]\n.tag=stop,all,0,3\n"_s, u"more.fmt"_s));
    EXPECT_EQ(Format(u"@doc\n@qa T|1\n@dg\n@s 1\n@stop\n"_s), u"<html><h1>T</h1><hr></html>"_s);
}

// Tag f's format reads $2, but the paragraph has only one field.
TEST_F(FormatterPage, MissingEntriesAreReported)
{
    Format(u"@doc\n@qa T|1\n@f only\n"_s);
    EXPECT_TRUE(reports.Has(28260)) << reports.All().toStdString();
}

// The index uses entry for each listed topic. An empty $1 lists all topics; "qa" keeps only qa
// topics. The filter constant "print" keeps topics under @doc PRINT sections, so the match ignores
// case. With "nothing", no topic is listed and the <ul> pre text is not written, but </ul> is. An
// unknown entry tag and an index cut by a newline are each reported.
TEST_F(FormatterPage, IndexListsSelectedTopics)
{
    ASSERT_TRUE(Load(u"[paragraph]\n.tag=idx,all,1,3\n.format=[$[index:entry:$1:$(filter)]]\n"
                     ".tag=entry,all,1,3\n.pre=<ul>\n.post=</ul>\n.format=<li>$!n</li>\n"
                     ".tag=noentry,all,1,3\n.format=$[index:absent::]\n"
                     ".tag=open,all,1,3\n.format=$[index:entry:\n]\n"
                     "[constant]\n.output=all\n.define=filter,\n"_s,
                     u"more.fmt"_s));
    const QString source = u"@doc WEB\n@qa One|1\n@idx\n@doc PRINT ONLY\n@qa Two|2\n@other Three\n"_s;
    EXPECT_TRUE(Format(source).startsWith(
        u"<html><h1>One</h1>[<ul><li>One</li>\r\n<li>Two</li>\r\n<li>Three</li>\r\n</ul>]<hr>"_s));

    const QString selected = Format(u"@doc WEB\n@qa One|1\n@idx qa\n@doc PRINT\n@qa Two|2\n@other Three\n"_s);
    EXPECT_TRUE(selected.startsWith(u"<html><h1>One</h1>[<ul><li>One</li>\r\n<li>Two</li>\r\n</ul>]"_s))
        << selected.toStdString();

    doc.Constants().SetConstant(u"filter"_s, u"print"_s);
    const QString filtered = Format(source);
    EXPECT_TRUE(filtered.startsWith(u"<html><h1>One</h1>[<ul><li>Two</li>\r\n<li>Three</li>\r\n</ul>]"_s))
        << filtered.toStdString();

    doc.Constants().SetConstant(u"filter"_s, u"nothing"_s);
    EXPECT_TRUE(Format(source).startsWith(u"<html><h1>One</h1>[</ul>]"_s)) << "post is written also for no topic";

    Format(u"@doc\n@qa One|1\n@noentry\n@open\n"_s);
    EXPECT_TRUE(reports.Has(28270));
    EXPECT_TRUE(reports.Has(28262));
}

// FormatToStream(1) writes only the second topic: no file pre text, but the file post text. Index
// 2 lies past the two topics and returns false.
TEST_F(FormatterPage, TopicOutputIsFormattedAlone)
{
    doc.ParseString(u"@doc\n@qa One|1\n@qa Two|2\n"_s);
    doc.Log().BuildIndex(false);
    CMemStream stream;
    ASSERT_TRUE(doc.FormatToStream(1, stream));
    EXPECT_EQ(stream.Text(), u"<h1>Two</h1><hr></html>");
    EXPECT_FALSE(doc.FormatToStream(2, stream));
}

// Each topic goes to its own .html file named from its key, with spaces and dots turned into
// underscores. Code page 65001 writes the UTF-8 byte-order mark first. Afterwards the title
// constant holds the last topic's field, "2".
TEST_F(FormatterPage, TopicsWrittenToFilesOfTheirOwn)
{
    doc.perTopicFiles = true;
    doc.outputPath = dir.filePath(u"out"_s);
    doc.outputCodePage = 65001;
    QDir().mkpath(doc.outputPath);
    Format(u"@doc\n@qa First one|1\n@qa x.y|2\n"_s);
    QFile first(dir.filePath(u"out/First_one.html"_s));
    ASSERT_TRUE(first.open(QIODevice::ReadOnly)) << reports.All().toStdString();
    EXPECT_EQ(first.readAll(), QByteArray("\xEF\xBB\xBF<html><h1>First one</h1><hr></html>"));
    EXPECT_TRUE(QFile::exists(dir.filePath(u"out/x_y.html"_s)));
    EXPECT_EQ(doc.Constants().LookupConstant(u"title"_s), u"2");
}

// A source filter of "somewhere else" writes nothing for this input, while "<EMPTY>" lets the
// topic through.
TEST_F(FormatterPage, SourceFilterLeavesOtherSourcesOut)
{
    doc.sourceFilter = u"somewhere else"_s;
    EXPECT_EQ(Format(u"@doc\n@qa One|1\n"_s), QString());
    doc.sourceFilter = u"<EMPTY>"_s;
    EXPECT_EQ(Format(u"@doc\n@qa One|1\n"_s), u"<html><h1>One</h1><hr></html>");
}

} // namespace
