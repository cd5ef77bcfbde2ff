/*
 * Decides for each element which context menu it gets and whether Edit HTML is offered, builds the
 * markup that wraps a selection, and splits simple selectors. ContextMenuForElement checks the
 * object class id, the iframe class and embed first. It then checks whether the element lies in a
 * question through QuestionElementOf, and only then uses the tag table. Because of that order, a
 * table inside a question gets the question menu while an object there keeps its own. None of the
 * functions keeps state.
 */
#include "editor/design/element_rules.h"

#include <QStringList>

namespace {

bool StartsWithQa(const QString& text)
{
    // The comparison is case-sensitive, so "qa1" does not mark a question.
    return text.startsWith(QStringLiteral("QA"));
}

// The menus of ordinary elements by their lower-case tag name.
uint32_t MenuForTag(const QString& tag)
{
    // Looked up with the lower-case tag; any tag not listed gets kMenuElement. The "!" entry is
    // what a comment node is mapped to.
    static const struct
    {
        const char16_t* tag;
        uint32_t menu;
    } kTagMenus[] = {
        {u"!", kMenuComment}, {u"body", kMenuElement}, {u"comment", kMenuComment}, {u"img", kMenuImage},
        {u"script", kMenuScript}, {u"table", kMenuTable}, {u"td", kMenuTableCell}, {u"th", kMenuTableCell},
    };
    for (const auto& entry : kTagMenus) {
        if (tag == QStringView(entry.tag))
            return entry.menu;
    }
    return kMenuElement;
}

} // namespace

HtmlElement QuestionElementOf(const HtmlElement& element)
{
    // A comment starts the walk at its parent. The walk climbs to the root and returns the nearest
    // match, so an element nested in two questions gets the inner one.
    for (HtmlElement at = element.isComment() ? element.parentElement() : element; at; at = at.parentElement()) {
        // A form is recognised by its name and a div by its id; other tags never make a question.
        if ((at.hasTag(QStringLiteral("FORM")) && StartsWithQa(at.name()))
            || (at.hasTag(QStringLiteral("DIV")) && StartsWithQa(at.id())))
            return at;
    }
    return {};
}

uint32_t ContextMenuForElement(const HtmlElement& element)
{
    if (!element)
        return 0;
    // A comment becomes "!", which MenuForTag turns into kMenuComment unless the comment lies in a
    // question.
    const QString tag = element.isComment() ? QStringLiteral("!") : element.tagName().toLower();
    // An object is decided by its classid alone, before the question check: the two listed ids
    // give the layout and Flash menus, and any other gives kMenuObject.
    if (tag == u"object") {
        const QString classId = element.attributeText(QStringLiteral("classid"));
        if (classId.compare(u"CLSID:1D036673-51F3-4649-BD0E-3B0A9D81E0FD", Qt::CaseInsensitive) == 0)
            return kMenuLayout;
        if (classId.compare(u"clsid:D27CDB6E-AE6D-11cf-96B8-444553540000", Qt::CaseInsensitive) == 0)
            return kMenuFlash;
        return kMenuObject;
    }
    // An iframe never gets the question menu: it gets the layout menu with that class and the
    // element menu without it.
    if (tag == u"iframe")
        return element.className().compare(u"DivorIved", Qt::CaseInsensitive) == 0 ? kMenuLayout : kMenuElement;
    if (tag == u"embed")
        return kMenuPlugin;
    if (QuestionElementOf(element))
        return kMenuQuestion;
    return MenuForTag(tag);
}

bool CanEditElementHtml(const QString& upperCaseTag)
{
    static const QStringList kWholeOnly = {
        QStringLiteral("BODY"),     QStringLiteral("CAPTION"), QStringLiteral("COL"),   QStringLiteral("COLGROUP"),
        QStringLiteral("FRAMESET"), QStringLiteral("HTML"),    QStringLiteral("HEAD"),  QStringLiteral("TBODY"),
        QStringLiteral("TD"),       QStringLiteral("TFOOT"),   QStringLiteral("TH"),    QStringLiteral("THEAD"),
        QStringLiteral("TR"),
    };
    // The lookup is exact, which is why the caller passes the upper-case tag; an empty tag is
    // never editable.
    return !upperCaseTag.isEmpty() && !kWholeOnly.contains(upperCaseTag);
}

QString WrapSelectionHtml(const QString& tag, const QString& id, const QString& className,
                          const QString& selectedHtml)
{
    QString attributes;
    // Empty values are left out, and each value written adds a trailing blank. With no values the
    // result is "<span >x</span>"; with both it is "<span class="a" id="b" >x</span>".
    const auto add = [&attributes](const char* name, const QString& value) {
        if (!value.isEmpty())
            attributes += QStringLiteral("%1=\"%2\" ").arg(QLatin1String(name), value.toHtmlEscaped());
    };
    add("class", className);
    add("id", id);
    return QStringLiteral("<%1 %2>%3</%1>").arg(tag, attributes, selectedHtml);
}

bool SplitSimpleSelector(const QString& selector, QString& first, QString& second)
{
    first.clear();
    second.clear();
    // Empty parts are skipped, so "  .a " is one word and an empty selector has none and gives
    // false.
    const QStringList words = selector.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() != 1)
        return false;
    const QString& word = words.front();
    if (word.startsWith(u'.') || word.startsWith(u'#')) {
        // ".a.b" gives "." and "a.b": everything after the mark stays together.
        first = word.left(1);
        second = word.mid(1);
    } else {
        // "p.a.b" gives "p" and "a", and "p" gives "p" and an empty second part, because value()
        // returns empty for a missing field.
        const QStringList fields = word.split(QLatin1Char('.'));
        first = fields.value(0);
        second = fields.value(1);
    }
    return true;
}
