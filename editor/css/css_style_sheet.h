#pragma once
// A style sheet as a list of style rules and of everything else (at-rules,
// comments, blank text, text that does not parse), all kept as written: an
// unchanged sheet gives back its own text. Rules are held by address, which
// stays valid while other rules are added and removed.

#include "editor/css/css_style_rule.h"

#include <QString>
#include <QStringView>

#include <memory>
#include <vector>

class CssStyleSheet
{
public:
    CssStyleSheet() = default;
    explicit CssStyleSheet(QStringView text);

    void setCssText(QStringView text);
    QString cssText() const;

    // The style rules at the top level, in order (rules inside @media and
    // other at-rules are part of the at-rule's text).
    std::vector<CssStyleRule*> rules() const;
    // Adds "selector { declarations }" before the given rule, or at the end.
    CssStyleRule* insertRule(const QString& selector, const QString& declarations, const CssStyleRule* before = nullptr);
    // Removes a rule with the line break that follows it. False for a rule not in this sheet.
    bool removeRule(const CssStyleRule* rule);

private:
    struct Item
    {
        QString text; // verbatim when there is no rule
        std::unique_ptr<CssStyleRule> rule;
    };
    void appendText(QStringView text);

    std::vector<Item> m_items;
};
