/*
 * Decides whether an open element may stay open when another starts. The open kind's containment
 * rule picks a test on the newcomer's content class or name. Kinds with the Plain rule refuse only
 * a block element inside an inline one.
 */
#include "editor/htmltools/tag_info.h"

bool CTagInfo::CanContain(const CTagInfo& other) const
{
    const TagContent content = other.Content();
    const QStringView name = other.NameView();
    switch (m_rule) {
    case TagContainRule::ListItem:
    case TagContainRule::TableCell:
        // "li" is Structural, so a new "li" closes an open "li".
        return content != TagContent::Structural;
    case TagContainRule::OrderedList:
        return content == TagContent::Neutral || name == u"li";
    case TagContainRule::Paragraph:
        return content == TagContent::Inline || content == TagContent::Neutral || name == u"table" || name == u"hr";
    case TagContainRule::TableRow:
        return content == TagContent::Neutral || name == u"th" || name == u"td";
    case TagContainRule::Plain:
        break;
    }
    return !(m_content == TagContent::Inline && content == TagContent::Block);
}
