#pragma once

// What the list box dialog edits of a SELECT element: its id, name, size,
// disabled ("locked") and multiple state and its options, read from the
// element and written back to it.

#include "platform/html/html_dom.h"

#include <QList>
#include <QString>

#include <cstdint>

struct SelectOption
{
    QString text;
    QString value;
    bool selected = false;
    bool operator==(const SelectOption&) const = default;
};

class CSelectElementData
{
public:
    // The options grid shows at least this many option rows, and always five
    // empty ones beyond the options, so that no option is cut off.
    static constexpr int32_t kMinimumOptionRows = 20;
    static constexpr int32_t kSpareOptionRows = 5;
    // The sizes the dialog takes.
    static constexpr int32_t kMinimumSize = 0;
    static constexpr int32_t kMaximumSize = 1000;

    QString id;
    QString name;
    int32_t size = 0;
    bool locked = false;
    bool multiple = false;
    QList<SelectOption> options;

    enum class ReadResult { Ok, NoSelect, HasGroups };
    // Fills the record from a SELECT element. An element that is no SELECT,
    // or one whose options stand in groups (which the rewrite would drop),
    // is not read.
    ReadResult Read(const HtmlElement& select);
    // Writes the record back: the attributes (an empty id or name, size 0, not
    // locked and not multiple remove theirs), then the options in place of
    // every child element. An option's value is written only where it differs
    // from its text, which the page takes as its value otherwise.
    void Apply(HtmlElement select) const;

    // How many option rows the grid needs for the options.
    int32_t OptionRowCount() const;
};
