#pragma once

// An editing scope over an off-screen page for the commands' tests: the
// selection is set by the test, every applied unit's title is kept, and a
// refused unit puts the mirror's markup back with new nodes, as the page's
// rollback may: handles taken before are then detached.

#include "editor/design/editing_scope.h"

#include <QStringList>

class FakeDesignScope : public IEditingScope
{
public:
    explicit FakeDesignScope(const QString& html) : m_mirror(HtmlDocument::fromText(html)) {}

    bool Begin() override
    {
        if (m_open || !canBegin)
            return false;
        ++begins;
        return m_open = true;
    }
    bool InScope() const override { return m_open; }
    HtmlDocument& Mirror() override { return m_mirror; }
    const DesignSelection& Selection() const override { return selection; }
    UnitOutcome RunUnit(const QString& title, const std::function<void(HtmlDocument&)>& change) override
    {
        if (!m_open)
            return UnitOutcome::NoScope;
        const QString before = m_mirror.documentElement().innerHtml();
        change(m_mirror);
        if (refuse) {
            m_mirror.documentElement().setInnerHtml(before);
            return UnitOutcome::Refused;
        }
        titles << title;
        return UnitOutcome::Applied;
    }
    void End() override
    {
        if (m_open)
            ++ends;
        m_open = false;
    }

    // A caret at the start of the element with the id (a control selection
    // of it with control set).
    void SelectId(const QString& id, bool control = false)
    {
        const HtmlElement element = m_mirror.elementById(id);
        selection = DesignSelection();
        if (control) {
            selection.type = 2;
            selection.control = element;
        } else {
            selection.type = 1;
            selection.startElement = element;
            selection.endElement = element;
        }
    }
    QString Body() const { return m_mirror.body().innerHtml(); }

    DesignSelection selection;
    bool canBegin = true;
    bool refuse = false;
    int begins = 0;
    int ends = 0;
    QStringList titles;

private:
    HtmlDocument m_mirror;
    bool m_open = false;
};
