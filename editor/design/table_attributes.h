#pragma once

// The plain records the table, row and cell dialogs edit, read from and
// written to the page's table elements. Texts stand as written in the page;
// an empty text means the attribute is absent, and writing one removes it, so
// reading a record and writing it back leaves the page as it was.

#include "platform/html/html_dom.h"

#include <QString>

#include <cstdint>

// The attribute that holds a record field: the field name in lower case
// ("bgColor" -> "bgcolor", "vAlign" -> "valign", "colSpan" -> "colspan").
QString TableFieldAttributeName(const char* field);

class CTableAttributes
{
public:
    QString align;
    QString background;
    QString border;
    QString borderColor;
    QString borderColorDark;
    QString borderColorLight;
    QString bgColor;
    int32_t cols = 0;
    QString cellpadding;
    QString cellspacing;
    QString frame;
    QString height;
    QString rules;
    QString width;

    void Read(const HtmlElement& table);
    // cols 0 (the default) removes the attribute.
    void Apply(HtmlElement table) const;
};

class CRowAttributes
{
public:
    QString align;
    QString vAlign;
    QString borderColor;
    QString borderColorDark;
    QString borderColorLight;
    QString bgColor;
    QString height;

    void Read(const HtmlElement& row);
    void Apply(HtmlElement row) const;
    // Every row of the table (rows of nested tables excluded), in order.
    void ApplyToTable(const HtmlElement& table) const;
};

class CCellAttributes
{
public:
    QString align;
    QString background;
    QString borderColor;
    QString borderColorDark;
    QString borderColorLight;
    QString bgColor;
    QString height;
    QString vAlign;
    QString width;
    int32_t colSpan = 1;
    int32_t rowSpan = 1;
    bool noWrap = false;

    void Read(const HtmlElement& cell);
    // The spans are written only with withSpans, and only where they differ
    // from the cell's own.
    void Apply(HtmlElement cell, bool withSpans) const;
    // The following never change spans.
    void ApplyToRow(const HtmlElement& row) const;
    // Every cell that covers the given cell's first column, found by laying
    // out the table's column and row spans; a row no cell covers there is
    // skipped, a cell spanning several rows is written once.
    void ApplyToColumn(const HtmlElement& table, const HtmlElement& cell) const;
    // Every cell of the table (of nested tables none).
    void ApplyToTable(const HtmlElement& table) const;
};
