// ctest-label: prettyprint
#include "editor/htmltools/tag_table.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

QString mixedCase(const QString& name)
{
    // Upper-cases every other character, starting at index 0, so "span" becomes "SpAn".
    QString result = name;
    for (qsizetype i = 0; i < result.size(); i += 2)
        result[i] = result[i].toUpper();
    return result;
}

TEST(TagTable, EveryEntryIsFoundInAnyLetterCase)
{
    QSet<QString> names;
    for (const CTagInfo& entry : CTagTable::Entries()) {
        const QString name = entry.Name();
        // Names are collected lower-cased, so two entries differing only in case shrink the set
        // below the entry count.
        names.insert(name.toLower());
        for (const QString& spelling : {name, name.toLower(), name.toUpper(), mixedCase(name)}) {
            const CTagInfo* found = CTagTable::Lookup(spelling);
            ASSERT_NE(found, nullptr) << spelling.toStdString();
            // Lookup must return the very entry from Entries, compared by address, for each of the
            // four spellings.
            EXPECT_EQ(found, &entry) << spelling.toStdString();
        }
    }
    EXPECT_EQ(names.size(), qsizetype(CTagTable::Entries().size())) << "a name is listed twice";
    // Lookup ignores case but returns the spelling stored in the table.
    EXPECT_EQ(CTagTable::Lookup(u"asp:label")->Name(), QStringLiteral("asp:Label"));
}

TEST(TagTable, NamesOutsideTheTableAreNotFound)
{
    // The names not found include the empty string, a known name with a letter added ("divv") and
    // a single letter ("d").
    for (const char16_t* name : {u"o:p", u"blah", u"", u"divv", u"d", u"averyveryverylongname"})
        EXPECT_EQ(CTagTable::Lookup(name), nullptr) << QString::fromUtf16(name).toStdString();
}

TEST(TagTable, RowsCarryTheirValues)
{
    struct Row
    {
        const char16_t* name;
        uint32_t flags;
        int breakAfterStart;
        int breakAfterEnd;
        TagContent content;
    };
    using F = uint32_t;
    const Row rows[] = {
        {u"span", TagFlag::Inline, 2, 2, TagContent::Inline},
        {u"ul", 0, 1, 1, TagContent::Block},
        {u"tbody", 0, 2, 2, TagContent::Structural},
        {u"meta", TagFlag::Empty, 2, 2, TagContent::Structural},
        {u"center", 0, 0, 1, TagContent::Block},
        {u"noscript", 0, 2, 2, TagContent::Block},
        {u"dt", TagFlag::Inline, 2, 2, TagContent::Structural},
        {u"object", 0, 2, 2, TagContent::Inline},
        {u"textarea", TagFlag::Raw, 2, 1, TagContent::Block},
        {u"wbr", F(TagFlag::Inline | TagFlag::Empty), 2, 2, TagContent::Inline},
        {u"applet", TagFlag::Inline, 2, 0, TagContent::Inline},
        {u"blockquote", TagFlag::Inline, 0, 1, TagContent::Block},
        {u"html", TagFlag::Flat, 1, 1, TagContent::Structural},
        {u"img", F(TagFlag::Inline | TagFlag::Empty), 0, 0, TagContent::Inline},
        {u"option", 0, 0, 2, TagContent::Structural},
        {u"select", 0, 2, 0, TagContent::Block},
        {u"style", TagFlag::Raw, 1, 1, TagContent::Neutral},
        {u"xml", TagFlag::Xml, 0, 1, TagContent::Block},
    };
    for (const Row& row : rows) {
        const CTagInfo* entry = CTagTable::Lookup(row.name);
        ASSERT_NE(entry, nullptr);
        SCOPED_TRACE(QString::fromUtf16(row.name).toStdString());
        // Each row pins the flags, both break counts and the content kind of one tag.
        EXPECT_EQ(entry->Flags(), row.flags);
        EXPECT_EQ(entry->BreakAfterStart(), row.breakAfterStart);
        EXPECT_EQ(entry->BreakAfterEnd(), row.breakAfterEnd);
        EXPECT_EQ(entry->Content(), row.content);
    }
}

// Throws instead of returning null, so the case table can hold references and a missing name ends
// the test.
const CTagInfo& entry(const char16_t* name)
{
    const CTagInfo* found = CTagTable::Lookup(name);
    if (!found)
        throw std::runtime_error("no entry");
    return *found;
}

TEST(TagTable, ContainmentRules)
{
    CTagTable table;
    // These records are added to a local table from defaults rather than found by Lookup. They
    // stand for unlisted tags and comments.
    const CTagInfo& unlisted = table.AddRecord(CTagTable::Default::Unlisted, QStringLiteral("blah"));
    const CTagInfo& comment = table.AddRecord(CTagTable::Default::Comment, QStringLiteral("!-- c --"));
    struct Case
    {
        const CTagInfo& open;
        const CTagInfo& other;
        bool canContain;
    };
    // The cases are not symmetric: td may hold td and ul may hold ul, while tr, ol and li may not
    // hold themselves. p accepts table and hr but not div or ul.
    const Case cases[] = {
        {entry(u"p"), entry(u"b"), true},       {entry(u"p"), entry(u"table"), true},
        {entry(u"p"), entry(u"hr"), true},      {entry(u"p"), entry(u"div"), false},
        {entry(u"p"), entry(u"ul"), false},     {entry(u"p"), unlisted, true},
        {entry(u"p"), comment, true},           {entry(u"tr"), entry(u"td"), true},
        {entry(u"tr"), entry(u"th"), true},     {entry(u"tr"), entry(u"tr"), false},
        {entry(u"tr"), entry(u"div"), false},   {entry(u"tr"), unlisted, true},
        {entry(u"ol"), entry(u"li"), true},     {entry(u"ol"), entry(u"ol"), false},
        {entry(u"ol"), entry(u"p"), false},     {entry(u"b"), entry(u"div"), false},
        {entry(u"b"), entry(u"span"), true},    {entry(u"b"), entry(u"li"), true},
        {entry(u"li"), entry(u"li"), false},    {entry(u"li"), entry(u"p"), true},
        {entry(u"li"), entry(u"b"), true},      {entry(u"td"), entry(u"td"), true},
        {entry(u"td"), entry(u"tbody"), false},    {entry(u"ul"), entry(u"li"), true},
        {entry(u"th"), entry(u"th"), true},     {entry(u"ul"), entry(u"ul"), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.open.CanContain(c.other), c.canContain)
            << c.open.Name().toStdString() << " / " << c.other.Name().toStdString();
    }
}

TEST(TagTable, RunRecordsCopyTheirDefault)
{
    CTagTable table;
    // The record keeps the name exactly as given, here "O:P", and copies the flags of its default.
    const CTagInfo& prefixed = table.AddRecord(CTagTable::Default::Prefixed, QStringLiteral("O:P"));
    const CTagInfo& script = table.AddRecord(CTagTable::Default::ScriptBlock, QStringLiteral("% x %>"));
    EXPECT_EQ(prefixed.Name(), QStringLiteral("O:P"));
    EXPECT_EQ(prefixed.Flags(), TagFlag::Xml);
    EXPECT_EQ(script.Flags(), TagFlag::Inline | TagFlag::Empty);
    // DefaultRecord is read without any table, straight from the default it names.
    EXPECT_EQ(CTagTable::DefaultRecord(CTagTable::Default::Comment).Flags(), TagFlag::Empty | TagFlag::NoSlash);
    EXPECT_EQ(CTagTable::DefaultRecord(CTagTable::Default::Directive).BreakAfterStart(), 1);
}

} // namespace
