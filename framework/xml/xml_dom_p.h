#pragma once

// Private side of the document model: what a handle points at.

#include "framework/xml/xml_dom.h"

#include <libxml/tree.h>
#include <libxml/xpath.h>

#include <atomic>
#include <unordered_set>
#include <vector>

struct XmlDocumentData
{
    XmlDocumentData() = default;
    XmlDocumentData(const XmlDocumentData&) = delete;
    XmlDocumentData& operator=(const XmlDocumentData&) = delete;
    ~XmlDocumentData();

    xmlDocPtr doc = nullptr;
    // Documents replaced by a later load: their nodes may still be held.
    std::vector<xmlDocPtr> retired;
    // Nodes made or removed that may have no parent: freed with the data
    // when they are still outside any tree then.
    std::unordered_set<xmlNodePtr> orphans;

    // The query context, made once: making one registers every XPath
    // function anew, which costs more than most queries. Taken by one query
    // at a time; a query that finds it taken makes its own.
    xmlXPathContextPtr queryContext = nullptr;
    std::atomic<bool> queryContextTaken = false;

    bool async = true;
    bool preserveWhiteSpace = false;
    // Empty: CR LF between top-level nodes, the text's own line breaks inside.
    QByteArray lineBreak;
    bool xpath = false;
    QString url;
    XmlParseError parseError;
};

struct XmlDomAccess
{
    static xmlNodePtr ptr(const XmlNode& n)
    {
        if (!n.m_doc)
            return nullptr;
        return n.m_node ? static_cast<xmlNodePtr>(n.m_node) : reinterpret_cast<xmlNodePtr>(n.m_doc->doc);
    }
    static const std::shared_ptr<XmlDocumentData>& data(const XmlNode& n) { return n.m_doc; }
    static XmlNode make(const std::shared_ptr<XmlDocumentData>& d, xmlNodePtr p)
    {
        XmlNode n;
        if (!p || !d)
            return n;
        n.m_doc = d;
        n.m_node = (p == reinterpret_cast<xmlNodePtr>(d->doc)) ? nullptr : p;
        return n;
    }
    static XmlDocument makeDocument(const std::shared_ptr<XmlDocumentData>& d)
    {
        XmlDocument doc;
        doc.m_doc = d;
        return doc;
    }
};
