/*
 * Reads a SELECT element into the dialog's record and writes it back by rebuilding the options
 * from the record. Apply removes the element's children and creates new OPTION elements from
 * options, so anything Read did not take into the record, such as other attributes of an option,
 * is not carried over.
 */
#include "editor/dialogs/select_element_data.h"

#include "framework/html/html_helpers.h"

#include <algorithm>

CSelectElementData::ReadResult CSelectElementData::Read(const HtmlElement& select)
{
    if (select.tagName() != u"SELECT")
        return ReadResult::NoSelect;
    // The group check comes before any field is set, so an element that is refused leaves the
    // record as it was.
    if (!select.elementsByTag(QStringLiteral("optgroup")).isEmpty())
        return ReadResult::HasGroups;
    id = select.id();
    name = select.name();
    // attributeInt falls back to 0 here, and Apply writes a size of 0 back as no size attribute.
    size = select.attributeInt(QStringLiteral("size"), 0);
    locked = select.hasAttribute(QStringLiteral("disabled"));
    multiple = select.hasAttribute(QStringLiteral("multiple"));
    options.clear();
    for (const HtmlElement& option : select.options())
        options.append({option.innerText(), option.value(), option.hasAttribute(QStringLiteral("selected"))});
    return ReadResult::Ok;
}

void CSelectElementData::Apply(HtmlElement select) const
{
    HtmlSetOrRemoveAttribute(select, QStringLiteral("id"), id);
    HtmlSetOrRemoveAttribute(select, QStringLiteral("name"), name);
    HtmlSetOrRemoveAttribute(select, QStringLiteral("size"), size > 0 ? QString::number(size) : QString());
    if (locked)
        select.setAttribute(QStringLiteral("disabled"), QStringLiteral("disabled"));
    else
        select.removeAttribute(QStringLiteral("disabled"));
    if (multiple)
        select.setAttribute(QStringLiteral("multiple"), QStringLiteral("multiple"));
    else
        select.removeAttribute(QStringLiteral("multiple"));

    while (!HtmlGetChildren(select).isEmpty())
        HtmlRemoveCollection(select);
    HtmlDocument document = select.document();
    for (const SelectOption& option : options) {
        HtmlElement element = document.createElement(QStringLiteral("option"));
        if (option.value != option.text)
            element.setAttribute(QStringLiteral("value"), option.value);
        if (option.selected)
            element.setAttribute(QStringLiteral("selected"), QStringLiteral("selected"));
        element.setInnerText(option.text);
        select.appendChild(element);
    }
}

int32_t CSelectElementData::OptionRowCount() const
{
    // With 3 options this is max(20, 3 + 5) = 20 rows; with 18 options it is max(20, 23) = 23.
    return std::max<int32_t>(kMinimumOptionRows, int32_t(options.size()) + kSpareOptionRows);
}
