#pragma once

// The snippets of the templates document ("//snippets/snippet"): what the
// snippet dialog lists and shows, the parameter values it keeps for the rest
// of the program run, and the code a chosen snippet puts into the page.

#include "framework/xml/xml_dom.h"

#include <QString>
#include <QStringList>

#include <vector>

class CTemplates;

class CSnippetList
{
public:
    // The snippets of the document in document order (none for a null one).
    explicit CSnippetList(const XmlDocument& templates);

    int Count() const { return static_cast<int>(m_snippets.size()); }
    // The short description ("unknown" without one) and the long one.
    QString ShortDescription(int index) const;
    QString LongDescription(int index) const;
    // The "parameters" element the property grid is loaded from (null
    // without one) and its "item" children in order.
    XmlNode Parameters(int index) const;
    std::vector<XmlNode> ParameterItems(int index) const;
    // Keeps the values as the items' "value" attributes, item N taking
    // value N, in the document held in memory.
    void StoreValues(int index, const QStringList& values);
    // The "identifierref" of the snippet: a templates resource the project
    // is to get.
    QString ResourceIdentifier(int index) const;

    // The snippet's code with every item's id replaced by its value, item by
    // item in order (a value that holds a later item's id is replaced again),
    // then every "%%ID%%" by the one unique text given.
    QString ExpandedCode(int index, const QString& uniqueId) const;

private:
    XmlNode snippet(int index) const;
    QString childText(int index, const char* name) const;

    std::vector<XmlNode> m_snippets;
};

// Copies the templates resource a snippet names (its files and what it
// depends on) into the page folder; files there already are kept. False
// when a file could not be copied or would leave the folder (reported by
// the templates object).
bool ImportSnippetResource(CTemplates& templates, const QString& identifier, const QString& pageFolder);
