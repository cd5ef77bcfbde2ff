/*
 * Reads a page into a DesignPageState and writes one back, and numbers elements for DesignCaret.
 * DesignPageState::of copies the head's and the body's inner markup and the body's attributes in
 * the order the body lists them. applyTo replaces only the parts that differ, so unchanged parts
 * keep their nodes. numberOf counts by position in allElements, so a caret's numbers only hold for
 * the document they were taken from.
 */
#include "editor/design/design_page_state.h"

#include <algorithm>

int DesignCaret::numberOf(const HtmlDocument& document, const HtmlElement& element)
{
    if (document.isNull() || !element)
        return 0;
    const HtmlElementList elements = document.allElements();
    // Position 0 becomes number 1, which leaves 0 for an element that is not found; index 4 gives
    // 5.
    const qsizetype index = elements.indexOf(element);
    return index < 0 ? 0 : int(index) + 1;
}

DesignPageState DesignPageState::of(const HtmlDocument& document)
{
    DesignPageState state;
    if (document.isNull())
        return state;
    if (const HtmlElement head = document.head())
        state.head = head.innerHtml();
    if (const HtmlElement body = document.body()) {
        state.body = body.innerHtml();
        // The order of the attributes is kept, and operator== compares the list in order, so the
        // same attributes in another order make a different state.
        for (const QString& name : body.attributeNames())
            state.bodyAttributes.append({name, body.attributeText(name)});
    }
    return state;
}

bool DesignPageState::applyTo(HtmlDocument& document) const
{
    if (document.isNull())
        return false;
    HtmlElement head = document.head();
    HtmlElement body = document.body();
    // Both parts are checked before anything is changed, so a document lacking either one is left
    // untouched.
    if (!head || !body)
        return false;
    // Only what differs is touched, so the journal stays small and a body
    // that did not change keeps its nodes (and the caret in them).
    if (head.innerHtml() != this->head && !head.setInnerHtml(this->head))
        return false;
    if (body.innerHtml() != this->body && !body.setInnerHtml(this->body))
        return false;
    // Attributes that the state lacks are removed first. Names are matched without regard to case.
    for (const QString& name : body.attributeNames()) {
        const bool kept = std::any_of(bodyAttributes.begin(), bodyAttributes.end(),
                                      [&](const auto& attribute) { return attribute.first.compare(name, Qt::CaseInsensitive) == 0; });
        if (!kept)
            body.removeAttribute(name);
    }
    // Only values that differ are set, so an unchanged attribute adds nothing to the journal.
    for (const auto& [name, value] : bodyAttributes) {
        if (body.attribute(name) != value)
            body.setAttribute(name, value);
    }
    return true;
}
