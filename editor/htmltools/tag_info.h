#pragma once

// What the HTML pretty printer knows about one kind of element: the flags
// that steer line breaks and indentation, the breaks after its tags, and the
// containment rule that decides when an open element is closed implicitly.

#include <QString>
#include <QStringView>

#include <cstdint>

namespace TagFlag {
inline constexpr uint32_t Inline = 1;  // no line break around its tags, content not indented
inline constexpr uint32_t Flat = 2;    // content not indented
inline constexpr uint32_t Empty = 4;   // no end tag; closed with " />"
inline constexpr uint32_t Raw = 8;     // content copied unchanged
inline constexpr uint32_t Xml = 16;    // attribute names keep their letter case
inline constexpr uint32_t NoSlash = 32; // closed with ">" although empty (comments)
} // namespace TagFlag

enum class TagContent : uint8_t { Structural = 0, Block = 1, Inline = 2, Neutral = 3 };

// The containment rules; every kind not named uses Plain.
enum class TagContainRule : uint8_t { Plain, ListItem, TableCell, OrderedList, Paragraph, TableRow };

class CTagInfo
{
public:
    constexpr CTagInfo(const char16_t* name, uint32_t flags, int breakAfterStart, int breakAfterEnd,
                       TagContent content, TagContainRule rule = TagContainRule::Plain)
        : m_name(name), m_flags(flags), m_breakAfterEnd(breakAfterEnd), m_breakAfterStart(breakAfterStart),
          m_content(content), m_rule(rule)
    {
    }
    // A record made during a run: a copy of a default with a name of its own,
    // whose text the caller keeps alive as long as the record.
    constexpr CTagInfo(const CTagInfo& model, QStringView name) : CTagInfo(model) { m_name = name; }

    QString Name() const { return m_name.toString(); }
    QStringView NameView() const { return m_name; }
    uint32_t Flags() const { return m_flags; }
    bool Has(uint32_t flag) const { return (m_flags & flag) != 0; }
    int BreakAfterEnd() const { return m_breakAfterEnd; }
    int BreakAfterStart() const { return m_breakAfterStart; }
    TagContent Content() const { return m_content; }
    TagContainRule Rule() const { return m_rule; }

    // May an open element of this kind stay open when an element of the
    // other kind starts? Names compare exactly (table names are lower case).
    bool CanContain(const CTagInfo& other) const;

private:
    QStringView m_name;
    uint32_t m_flags = 0;
    int m_breakAfterEnd = 1;
    int m_breakAfterStart = 1;
    TagContent m_content = TagContent::Neutral;
    TagContainRule m_rule = TagContainRule::Plain;
};
