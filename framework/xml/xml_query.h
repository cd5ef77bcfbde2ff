#pragma once

#include <QString>

#include <optional>

// The one way to put a value taken from data into a query: an XPath string
// literal that stands for exactly the text, whatever quotes it holds
// ('text', "text", or concat() of chunks when it holds both kinds).
QString XmlQuoteLiteral(const QString& value);

// Rewrites an XPath 1.0 expression so that its element and attribute name
// tests compare the names as written in the document, prefix included,
// instead of expanded names: "/manifest/item" becomes
// "/*[name()='manifest']/*[name()='item']". Queries then still match after a
// default namespace has been declared, and need no prefix mappings.
// nullopt when the expression is not lexically valid.
std::optional<QString> XmlQueryNamesAsWritten(const QString& query);
