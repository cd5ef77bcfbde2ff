/*
 * Holds the pretty printer's fixed element kinds in a constexpr array, plus five default records,
 * and finds an entry by name with letter case ignored. The lower-case index is built once, on the
 * first Lookup, and maps each folded name to the address of its array entry. Lookup folds the
 * asked name into a stack buffer and looks it up without copying that text. Records made during a
 * run are copies of a default that get a new name. The table keeps the name texts in one deque and
 * the records in another, so earlier views and references stay valid as more records are added.
 */
#include "editor/htmltools/tag_table.h"

#include <QHash>

#include <array>

namespace {

using TF = uint32_t;
// Short aliases that keep each table row on one line. kInline is the Inline flag and kInl is the
// Inline content class; the two are easy to mix up.
constexpr TF kNone = 0;
constexpr TF kInline = TagFlag::Inline;
constexpr TF kFlat = TagFlag::Flat;
constexpr TF kEmpty = TagFlag::Empty;
constexpr TF kRaw = TagFlag::Raw;
constexpr TF kXml = TagFlag::Xml;
constexpr TF kNoSlash = TagFlag::NoSlash;
constexpr TagContent kStruct = TagContent::Structural;
constexpr TagContent kBlock = TagContent::Block;
constexpr TagContent kInl = TagContent::Inline;
constexpr TagContent kNeutral = TagContent::Neutral;

// Arguments: name, flags, break after start tag, break after end tag,
// content class, containment rule.
constexpr std::array kTagEntries{
    // inline, 2, 2, inline
    CTagInfo(u"a", kInline, 2, 2, kInl), CTagInfo(u"acronym", kInline, 2, 2, kInl),
    CTagInfo(u"asp:Label", kInline, 2, 2, kInl), CTagInfo(u"b", kInline, 2, 2, kInl),
    CTagInfo(u"bdo", kInline, 2, 2, kInl), CTagInfo(u"big", kInline, 2, 2, kInl),
    CTagInfo(u"button", kInline, 2, 2, kInl), CTagInfo(u"cite", kInline, 2, 2, kInl),
    CTagInfo(u"code", kInline, 2, 2, kInl), CTagInfo(u"dfn", kInline, 2, 2, kInl),
    CTagInfo(u"em", kInline, 2, 2, kInl), CTagInfo(u"font", kInline, 2, 2, kInl),
    CTagInfo(u"i", kInline, 2, 2, kInl), CTagInfo(u"kbd", kInline, 2, 2, kInl),
    CTagInfo(u"q", kInline, 2, 2, kInl), CTagInfo(u"s", kInline, 2, 2, kInl),
    CTagInfo(u"small", kInline, 2, 2, kInl), CTagInfo(u"span", kInline, 2, 2, kInl),
    CTagInfo(u"strike", kInline, 2, 2, kInl), CTagInfo(u"strong", kInline, 2, 2, kInl),
    CTagInfo(u"sub", kInline, 2, 2, kInl), CTagInfo(u"sup", kInline, 2, 2, kInl),
    CTagInfo(u"tt", kInline, 2, 2, kInl), CTagInfo(u"u", kInline, 2, 2, kInl),
    CTagInfo(u"var", kInline, 2, 2, kInl),
    // none, 1, 1, block
    CTagInfo(u"div", kNone, 1, 1, kBlock), CTagInfo(u"dl", kNone, 1, 1, kBlock),
    CTagInfo(u"form", kNone, 1, 1, kBlock), CTagInfo(u"h1", kNone, 1, 1, kBlock),
    CTagInfo(u"h2", kNone, 1, 1, kBlock), CTagInfo(u"h3", kNone, 1, 1, kBlock),
    CTagInfo(u"h4", kNone, 1, 1, kBlock), CTagInfo(u"h5", kNone, 1, 1, kBlock),
    CTagInfo(u"h6", kNone, 1, 1, kBlock), CTagInfo(u"map", kNone, 1, 1, kBlock),
    CTagInfo(u"ol", kNone, 1, 1, kBlock, TagContainRule::OrderedList),
    CTagInfo(u"p", kNone, 1, 1, kBlock, TagContainRule::Paragraph), CTagInfo(u"table", kNone, 1, 1, kBlock),
    CTagInfo(u"td", kNone, 1, 1, kBlock, TagContainRule::TableCell), CTagInfo(u"th", kNone, 1, 1, kBlock),
    CTagInfo(u"tr", kNone, 1, 1, kBlock, TagContainRule::TableRow), CTagInfo(u"ul", kNone, 1, 1, kBlock),
    // none, 2, 2, structural
    CTagInfo(u"body", kNone, 2, 2, kStruct), CTagInfo(u"caption", kNone, 2, 2, kStruct),
    CTagInfo(u"colgroup", kNone, 2, 2, kStruct), CTagInfo(u"dd", kNone, 2, 2, kStruct),
    CTagInfo(u"del", kNone, 2, 2, kStruct), CTagInfo(u"frameset", kNone, 2, 2, kStruct),
    CTagInfo(u"ins", kNone, 2, 2, kStruct), CTagInfo(u"legend", kNone, 2, 2, kStruct),
    CTagInfo(u"rt", kNone, 2, 2, kStruct), CTagInfo(u"tbody", kNone, 2, 2, kStruct),
    CTagInfo(u"tfoot", kNone, 2, 2, kStruct), CTagInfo(u"thead", kNone, 2, 2, kStruct),
    // empty, 2, 2, structural
    CTagInfo(u"area", kEmpty, 2, 2, kStruct), CTagInfo(u"base", kEmpty, 2, 2, kStruct),
    CTagInfo(u"bgsound", kEmpty, 2, 2, kStruct), CTagInfo(u"col", kEmpty, 2, 2, kStruct),
    CTagInfo(u"frame", kEmpty, 2, 2, kStruct), CTagInfo(u"link", kEmpty, 2, 2, kStruct),
    CTagInfo(u"meta", kEmpty, 2, 2, kStruct), CTagInfo(u"param", kEmpty, 2, 2, kStruct),
    // none, 0, 1, block
    CTagInfo(u"address", kNone, 0, 1, kBlock), CTagInfo(u"center", kNone, 0, 1, kBlock),
    CTagInfo(u"fieldset", kNone, 0, 1, kBlock), CTagInfo(u"marquee", kNone, 0, 1, kBlock),
    CTagInfo(u"menu", kNone, 0, 1, kBlock),
    // none, 2, 2, block
    CTagInfo(u"dir", kNone, 2, 2, kBlock), CTagInfo(u"noembed", kNone, 2, 2, kBlock),
    CTagInfo(u"noframes", kNone, 2, 2, kBlock), CTagInfo(u"noscript", kNone, 2, 2, kBlock),
    // inline, 2, 2, structural
    CTagInfo(u"blink", kInline, 2, 2, kStruct), CTagInfo(u"dt", kInline, 2, 2, kStruct),
    CTagInfo(u"title", kInline, 2, 2, kStruct),
    // none, 2, 2, inline
    CTagInfo(u"object", kNone, 2, 2, kInl), CTagInfo(u"ruby", kNone, 2, 2, kInl),
    CTagInfo(u"samp", kNone, 2, 2, kInl),
    // raw, 2, 1, block
    CTagInfo(u"pre", kRaw, 2, 1, kBlock), CTagInfo(u"textarea", kRaw, 2, 1, kBlock),
    CTagInfo(u"xmp", kRaw, 2, 1, kBlock),
    // inline and empty, 2, 2, inline
    CTagInfo(u"nobr", kInline | kEmpty, 2, 2, kInl), CTagInfo(u"wbr", kInline | kEmpty, 2, 2, kInl),
    // one kind each
    CTagInfo(u"applet", kInline, 2, 0, kInl),
    CTagInfo(u"basefont", kEmpty, 2, 2, kBlock),
    CTagInfo(u"blockquote", kInline, 0, 1, kBlock),
    CTagInfo(u"br", kEmpty, 1, 1, kInl),
    CTagInfo(u"embed", kInline, 0, 2, kInl),
    CTagInfo(u"head", kNone, 1, 1, kStruct),
    CTagInfo(u"hr", kEmpty, 1, 1, kBlock),
    CTagInfo(u"html", kFlat, 1, 1, kStruct),
    CTagInfo(u"iframe", kNone, 2, 1, kInl),
    CTagInfo(u"img", kInline | kEmpty, 0, 0, kInl),
    CTagInfo(u"input", kEmpty, 0, 0, kInl),
    CTagInfo(u"isindex", kNone, 1, 2, kBlock),
    CTagInfo(u"label", kInline, 0, 0, kInl),
    CTagInfo(u"li", kNone, 1, 2, kStruct, TagContainRule::ListItem),
    CTagInfo(u"listing", kNone, 2, 1, kBlock),
    CTagInfo(u"option", kNone, 0, 2, kStruct),
    CTagInfo(u"script", kRaw, 2, 2, kInl),
    CTagInfo(u"select", kNone, 2, 0, kBlock),
    CTagInfo(u"style", kRaw, 1, 1, kNeutral),
    CTagInfo(u"xml", kXml, 0, 1, kBlock),
};
// Guards the count stated in the header's comment, so adding or removing a row means changing
// both.
static_assert(kTagEntries.size() == 102, "the tag table has 102 entries");

// In the order of CTagTable::Default.
constexpr std::array kDefaults{
    CTagInfo(u"", kEmpty | kNoSlash, 2, 2, kNeutral), // comment
    CTagInfo(u"", kEmpty, 1, 1, kNeutral),            // directive
    CTagInfo(u"", kInline | kEmpty, 2, 2, kNeutral),  // script block
    CTagInfo(u"", kNone, 1, 1, kNeutral),             // unlisted element
    CTagInfo(u"", kXml, 1, 1, kNeutral),              // prefixed element
};

// The function-local static is initialized once, even with concurrent first callers. Keys are
// folded to lower case, so "asp:Label" is stored as "asp:label". The values point into
// kTagEntries, which lives for the whole program.
const QHash<QString, const CTagInfo*>& lowerCaseIndex()
{
    static const QHash<QString, const CTagInfo*> index = [] {
        QHash<QString, const CTagInfo*> map;
        for (const CTagInfo& entry : kTagEntries)
            map.insert(entry.Name().toLower(), &entry);
        return map;
    }();
    return index;
}

} // namespace

// Empty names and names longer than 16 characters return null at once, which keeps the writes
// inside the buffer; every table name is shorter than that. Each character is folded on its own,
// so "IMG" becomes "img" before the lookup. A name the index lacks gives null.
const CTagInfo* CTagTable::Lookup(QStringView name)
{
    // Names of the table are short and mostly ASCII: fold them on the stack.
    constexpr qsizetype kLongestName = 16;
    if (name.isEmpty() || name.size() > kLongestName)
        return nullptr;
    char16_t folded[kLongestName];
    for (qsizetype i = 0; i < name.size(); ++i)
        folded[i] = name[i].toLower().unicode();
    // The key views the stack buffer instead of copying it. It is used only on the next line,
    // while the buffer still exists.
    const QString key = QString::fromRawData(reinterpret_cast<const QChar*>(folded), name.size());
    return lowerCaseIndex().value(key, nullptr);
}

// Indexes kDefaults by the enum's position, so the order of Default and the order of kDefaults
// must match. For example, Unlisted is fourth and picks the plain record with breaks 1 and 1.
const CTagInfo& CTagTable::DefaultRecord(Default which)
{
    return kDefaults[static_cast<size_t>(which)];
}

// The whole fixed table, in declaration order, as a read-only view.
std::span<const CTagInfo> CTagTable::Entries()
{
    return kTagEntries;
}

// The name is stored first, so the new record's view points into the kept copy and not into the
// caller's string. Adding at the back of a deque leaves earlier elements where they are, so names
// and records handed out before stay valid.
const CTagInfo& CTagTable::AddRecord(Default which, const QString& name)
{
    const QString& kept = m_names.emplace_back(name);
    return m_records.emplace_back(DefaultRecord(which), QStringView(kept));
}
