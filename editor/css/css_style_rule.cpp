/*
 * Holds a sheet rule's prelude, blank included, and its declaration block, and joins them back as
 * prelude, "{", block text and, for a closed block, "}".
 */
#include "editor/css/css_style_rule.h"

CssStyleRule::CssStyleRule(QString prelude, QStringView block, bool closed)
    : m_prelude(std::move(prelude)), m_style(block, true), m_closed(closed)
{
}

QString CssStyleRule::selectorText() const
{
    return m_prelude.trimmed();
}

void CssStyleRule::setSelectorText(const QString& selector)
{
    // The blank around the old selector is kept, so prelude "\n  h1 " set to "h2" becomes "\n  h2
    // "; the first match of the trimmed text is where the selector starts, since its first
    // character is not blank.
    const QString trimmed = m_prelude.trimmed();
    const qsizetype at = m_prelude.indexOf(trimmed);
    if (trimmed.isEmpty() || at < 0) {
        m_prelude = selector.trimmed() + u' ';
        return;
    }
    m_prelude = m_prelude.left(at) + selector.trimmed() + m_prelude.mid(at + trimmed.size());
}

QString CssStyleRule::cssText() const
{
    QString text = m_prelude + u'{' + m_style.cssText();
    // A block the sheet left open gets no "}", so no brace is added that the source lacked.
    if (m_closed)
        text += u'}';
    return text;
}
