/*
 * Applies the style builder's result to the page. BuildStyle opens an editing scope, loads the
 * selected element into a style record and runs the dialog. It then either saves the record into
 * the elements of the chosen scope, or turns it into a class rule in the page's STYLE element and
 * joins those elements to the class. Each change runs as one formatting unit, and every path ends
 * the scope it began.
 */
#include "editor/css/ui/style_builder_commands.h"

#include "editor/css/css_class_names.h"
#include "editor/css/css_declaration_block.h"
#include "editor/css/css_style_loader.h"
#include "editor/css/css_style_sheet.h"
#include "editor/css/ui/css_edit_host.h"
#include "editor/css/ui/css_edit_ids.h"
#include "editor/css/ui/style_builder_dlg.h"

#include "framework/core/lang_resource_manager.h"
#include "platform/classlib/message_box.h"

using namespace Qt::Literals::StringLiterals;

namespace {

QString FormattingTitle()
{
    return LangString(IDS_CSS_UNIT_TITLE);
}

void JoinClass(HtmlElement& element, const QString& className)
{
    // The class is added and the inline style attribute removed.
    element.setAttribute(u"class"_s, CssClassNames::AddClass(element.className(), className));
    element.removeAttribute(u"style"_s);
}

} // namespace

std::vector<HtmlElement> StyleScopeElements(const HtmlDocument& page, const HtmlElement& element, StyleScope scope)
{
    if (!element)
        return {};
    const QString tag = element.tagName();
    HtmlElementList candidates;
    switch (scope) {
    case StyleScope::Element:
        // The Element scope is the element alone, whatever its tag.
        return {element};
    case StyleScope::SameLevel:
        // Same-level elements are the parent's children with the same tag, including the element
        // itself; an element without a parent stands alone.
        if (const HtmlElement parent = element.parentElement())
            candidates = parent.children();
        else
            return {element};
        break;
    case StyleScope::Document:
        // The Document scope lists the page's elements by tag, and both lists then pass the exact
        // tag comparison below.
        candidates = page.elementsByTag(tag);
        break;
    }
    std::vector<HtmlElement> elements;
    for (const HtmlElement& candidate : candidates) {
        if (candidate.tagName() == tag)
            elements.push_back(candidate);
    }
    return elements;
}

HtmlElement FindOrCreateLocalStyleSheet(HtmlDocument& page)
{
    const HtmlElementList styles = page.elementsByTag(u"style"_s);
    if (!styles.isEmpty())
        return styles.front();
    HtmlElement style = page.createElement(u"style"_s);
    style.setAttribute(u"type"_s, u"text/css"_s);
    HtmlElement head = page.head();
    if (!head) {
        HtmlElement root = page.documentElement();
        // A page without a head gets one as the first child of its document element.
        head = root.insertBefore(page.createElement(u"head"_s), root.firstChild());
    }
    return head.appendChild(style);
}

UnitOutcome ApplyStyleToElements(IEditingScope& scope, CCssStyleLoader& style, const std::vector<HtmlElement>& elements)
{
    // An empty list opens no unit and reports NoScope.
    if (elements.empty())
        return UnitOutcome::NoScope;
    return scope.Unit(FormattingTitle(), [&](HtmlDocument&) {
        for (HtmlElement element : elements)
            style.Save(element);
    });
}

UnitOutcome ApplyClassToElements(IEditingScope& scope, const QString& className, const std::vector<HtmlElement>& elements)
{
    if (elements.empty())
        return UnitOutcome::NoScope;
    return scope.Unit(FormattingTitle(), [&](HtmlDocument&) {
        for (HtmlElement element : elements)
            JoinClass(element, className);
    });
}

QString CreateStyleClass(IEditingScope& scope, CCssStyleLoader& style, const StyleClassRequest& request)
{
    if (!request.element)
        return {};
    const auto result = scope.Unit(FormattingTitle(), [&](HtmlDocument& page) {
        // The element's own style with the record saved into it gives the
        // rule's declarations, those the record does not know included.
        HtmlElement element = request.element;
        style.Save(element);
        const QString declarations = CssDeclarationBlock(element.attributeText(u"style"_s)).cssText().trimmed();
        // An empty name is replaced by a class name not yet used in the page.
        const QString name = request.name.isEmpty() ? CssClassNames::UnusedClassName(page) : request.name;
        // A global rule reads ".name"; any other reads "TAG.name", for example "P.note".
        const QString selector = (request.globalTemplate ? QString() : element.tagName()) + u'.' + name;

        HtmlElement styleElement = FindOrCreateLocalStyleSheet(page);
        CssStyleSheet sheet(styleElement.textContent());
        // The sheet is parsed from the STYLE element's text, gets the new rule, and its text
        // replaces the old.
        sheet.insertRule(selector, declarations);
        styleElement.setInnerText(sheet.cssText());

        for (HtmlElement member : request.elements)
            JoinClass(member, name);
        return selector;
    });
    // The selector is returned only when the unit applied; otherwise the result is empty.
    return result.applied() ? result.value.value_or(QString()) : QString();
}

void BuildStyle(ICssEditHost& host, QWidget* parent)
{
    // The dialog's element handles point into the mirror, which stays the
    // same object for the whole scope.
    IEditingScope& scope = host.Scope();
    if (!scope.Begin())
        return;
    // With nothing selected, the scope ends without opening a dialog.
    const HtmlElement selected = host.SelectedElement(true);
    if (!selected) {
        scope.End();
        return;
    }
    CCssStyleLoader style;
    style.Load(selected, host.PageFolder());
    CStyleBuilderDlg dialog(selected, &style, parent);
    // On cancel, nothing is written to the page.
    if (dialog.DoModal() == IDOK) {
        const HtmlElement element = dialog.CurrentElement();
        // The scope is built from the dialog's current element, not the element first selected,
        // and m_applyTo is cast directly to StyleScope.
        const auto elements = StyleScopeElements(scope.Mirror(), element, StyleScope(dialog.m_applyTo));
        if (dialog.m_mode == CStyleBuilderDlg::CreateStyleMode)
            CreateStyleClass(scope, style, {element, dialog.m_className, dialog.m_globalTemplate, elements});
        else
            ApplyStyleToElements(scope, style, elements);
    }
    scope.End();
}
