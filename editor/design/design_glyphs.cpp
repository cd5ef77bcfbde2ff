#include "editor/design/design_glyphs.h"

#include <QStringList>

uint32_t GlyphFlagsFromChecks(bool comments, bool scripts, bool lineBreaks, bool allOther)
{
    uint32_t flags = 0;
    if (comments)
        flags |= 1u << 0;
    if (scripts)
        flags |= 1u << 1;
    if (lineBreaks)
        flags |= 1u << 2;
    if (allOther)
        flags |= 0xFFFFu & ~0x7u;
    return flags;
}

QString GlyphStyleSheet(uint32_t flags)
{
    // Per bit: the tags whose begin and end are marked.
    static const char* const kTags[16] = {
        nullptr, "script", nullptr, "p", "table", "style", "h3", "h3", "h4",
        "span", "div", nullptr, "form", "b", "strong", "ul",
    };
    QStringList tags;
    for (int bit = 0; bit < 16; ++bit) {
        if ((flags & (1u << bit)) && kTags[bit] && !tags.contains(QString::fromLatin1(kTags[bit])))
            tags.append(QString::fromLatin1(kTags[bit]));
    }
    QString sheet;
    const QString mark = QStringLiteral(
        "font: 9px sans-serif; font-weight: normal; font-style: normal; color: #404040; background: #f0f0e0;"
        " border: 1px solid #a0a0a0; padding: 0 2px; margin: 0 1px; user-select: none; pointer-events: none;");
    // Comments and line breaks take generated content of no element of the
    // page: their marks go on the empty placeholders the view's script puts
    // before them, which never reach the page's markup.
    if (flags & (1u << 0))
        sheet += QStringLiteral("[%1=\"comment\"]::before { content: \"<!-->\"; %2 }\n").arg(kGlyphPlaceholderAttribute, mark);
    if (flags & (1u << 2))
        sheet += QStringLiteral("[%1=\"br\"]::before { content: \"<br>\"; %2 }\n").arg(kGlyphPlaceholderAttribute, mark);
    for (const QString& tag : tags) {
        // Blocks whose content never shows get a box of their own.
        if (tag == u"script" || tag == u"style")
            sheet += QStringLiteral("%1 { display: inline-block !important; font-size: 0 !important; }\n").arg(tag);
        sheet += QStringLiteral("%1::before { content: \"<%1>\"; %2 }\n").arg(tag, mark);
        if (tag != u"script" && tag != u"style")
            sheet += QStringLiteral("%1::after { content: \"</%1>\"; %2 }\n").arg(tag, mark);
    }
    return sheet;
}
