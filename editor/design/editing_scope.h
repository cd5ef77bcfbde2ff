#pragma once

// The one way a command changes the page in the design view.
//
//   if (!scope.Begin()) return;            // page busy, or no page
//   HtmlDocument& page = scope.Mirror();   // read it, open a dialog ...
//   scope.Unit(title, [&](HtmlDocument& d) { ... change d ... });
//   scope.End();
//
// Begin takes one snapshot of the live page and makes it the mirror, which
// stays the same object until End, so a dialog may keep handles into it.
// Each Unit runs its change on the mirror and has the page apply the same
// changes; applied, it is one undo step with the title. Refused (the page
// changed under the command), the page and the mirror stay as they were and
// no step remains. Timed out, the page may still apply the change later, so
// every further unit of the scope fails at once and End reads the page anew.
// While a scope is open the page takes no other command and no input.

#include "platform/html/html_dom.h"

#include <QString>

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

enum class UnitOutcome {
    Applied,
    Refused,  // the page's targets changed; nothing applied
    TimedOut, // the page did not answer in time (also every unit after that)
    NoScope,  // no scope is open; nothing ran
};

// The selection the mirror was taken with. Type as HtmlGetSelectionType
// gives it (0 none, 1 text, 2 control). A text selection runs from the
// character offset into the text of one element to an offset into another;
// a control selection names the control.
struct DesignSelection
{
    int type = 0;
    HtmlElement startElement;
    int startOffset = 0;
    HtmlElement endElement;
    int endOffset = 0;
    HtmlElement control;
};

// What the selection covers, as a command uses it: the control of a control
// selection, or the ends of a text selection; none without a selection.
struct DesignSelectionRange
{
    bool isControl = false;
    HtmlElement control;
    HtmlElement startElement;
    int startOffset = 0;
    HtmlElement endElement;
    int endOffset = 0;
    bool isCollapsed() const { return !isControl && startElement == endElement && startOffset == endOffset; }
};
std::optional<DesignSelectionRange> HtmlGetSelectionRange(const DesignSelection& selection);

template <typename T>
struct UnitResult
{
    UnitOutcome outcome = UnitOutcome::NoScope;
    std::optional<T> value; // what the change returned, when it ran
    bool applied() const { return outcome == UnitOutcome::Applied; }
};

class IEditingScope
{
public:
    virtual ~IEditingScope() = default;

    // Opens a scope; false when none can open now (another scope or a wait
    // holds the page, no page, or the page gave no snapshot in time).
    virtual bool Begin() = 0;
    virtual bool InScope() const = 0;
    // The mirror and the selection it was taken with; valid between Begin
    // and End.
    virtual HtmlDocument& Mirror() = 0;
    virtual const DesignSelection& Selection() const = 0;
    // One user action: runs the change on the mirror, has the page apply it.
    virtual UnitOutcome RunUnit(const QString& title, const std::function<void(HtmlDocument&)>& change) = 0;
    // Closes the scope and gives the page its input back.
    virtual void End() = 0;

    // RunUnit with the change's own result handed back.
    template <typename Fn>
    auto Unit(const QString& title, Fn&& change)
    {
        using R = std::invoke_result_t<Fn&, HtmlDocument&>;
        if constexpr (std::is_void_v<R>) {
            return RunUnit(title, [&](HtmlDocument& document) { change(document); });
        } else {
            UnitResult<R> result;
            result.outcome = RunUnit(title, [&](HtmlDocument& document) { result.value = change(document); });
            return result;
        }
    }

    // A plain command: a scope with one unit. NoScope when none could open.
    UnitOutcome RunCommand(const QString& title, const std::function<void(HtmlDocument&)>& change)
    {
        if (!Begin())
            return UnitOutcome::NoScope;
        const UnitOutcome outcome = RunUnit(title, change);
        End();
        return outcome;
    }
};
