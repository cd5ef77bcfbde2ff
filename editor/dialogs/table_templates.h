#pragma once

// The table templates of the templates document ("//tables/table") and the
// table markup Insert Table puts in the page, with or without one.
//
// A template gives the markup around the table (pre, post), an optional
// first row of its own (head: pre, cells, post), row patterns used in turn
// (each with an optional pre and post) and cell patterns used in turn along
// every row; all pieces are the text of their elements.

#include "framework/xml/xml_dom.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class CTableTemplates
{
public:
    // A null document has no templates.
    explicit CTableTemplates(XmlDocument document);

    bool HasDocument() const { return !m_document.isNull(); }
    // The templates' names in document order (empty where a template has none).
    QStringList Names() const;
    // The long description of the template at the index; empty for none.
    QString Description(int32_t index) const;

    // The table of the template at the index (-1: the plain table) with the
    // rows and columns given. A template without pre or post, without row or
    // cell patterns, with a head without cells, or an index that names none,
    // throws std::invalid_argument before anything is built.
    QString BuildHtml(int32_t templateIndex, int32_t columns, int32_t rows) const;
    // The plain table: full width, empty cells.
    static QString PlainHtml(int32_t columns, int32_t rows);

private:
    XmlNode templateAt(int32_t index) const;

    XmlDocument m_document;
};
