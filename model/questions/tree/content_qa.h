#pragma once

// Fills a question tree from a loaded question database: one entry per
// group and per question, optionally below a root entry standing for the
// database. A program's tree leaves items out through IsItemFilteredOut.

#include "framework/xml/xml_dom.h"
#include "model/questions/tree/content_tree_sink.h"

#include <cstdint>

class CDatabaseQA;

class CContentQA
{
public:
    // The message shown when the database cannot be read while filling.
    static constexpr uint32_t IDS_FILL_FAILED = 406;

    explicit CContentQA(IContentTreeSink& tree);
    virtual ~CContentQA();

    // False, leaving the tree as it was, when the database has no
    // "questestinterop" root. With root, the entries go below a bold root
    // entry titled by the database's "metadata/comment" (else its file
    // title), which is removed again when it received nothing. A failure
    // while reading shows message 406 and gives false; the entries made so
    // far stay.
    bool FillTree(CDatabaseQA& database, bool withRoot);
    // AddItemNode for each "item" child of the node, in document order.
    void AddItemNodes(CTreeItemQA* parent, const XmlNode& node);
    // One entry for the item element: a question (non-zero "type") shown by
    // its title, else its ident; a group shown by its title, with its own
    // items below it. Items wrongly nested in a question are listed beside
    // it and moved after it in the document (the database is then modified).
    void AddItemNode(CTreeItemQA* parent, const XmlElement& element);
    // True leaves the item (with everything inside it) out of the tree.
    virtual bool IsItemFilteredOut(const XmlElement& element);

private:
    IContentTreeSink& m_tree;
    CDatabaseQA* m_pDatabase = nullptr;
};
