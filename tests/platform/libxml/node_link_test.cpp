// ctest-label: platform
#include "platform/libxml/node_link.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

struct DocFree {
    void operator()(xmlDocPtr doc) const { xmlFreeDoc(doc); }
};

const xmlChar* X(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

// The children's texts in order, after checking that the links agree in
// both directions and with the parent's first and last child.
std::string childTexts(xmlNodePtr parent)
{
    std::string texts;
    xmlNodePtr previous = nullptr;
    for (xmlNodePtr n = parent->children; n; n = n->next) {
        EXPECT_EQ(n->parent, parent);
        EXPECT_EQ(n->prev, previous);
        texts += reinterpret_cast<const char*>(n->content);
        previous = n;
    }
    EXPECT_EQ(parent->last, previous);
    return texts;
}

TEST(NodeLink, LinksAtTheEndAndBeforeASiblingWithoutMergingText)
{
    const std::unique_ptr<xmlDoc, DocFree> doc(xmlNewDoc(X("1.0")));
    xmlNodePtr root = xmlNewDocNode(doc.get(), nullptr, X("root"), nullptr);
    xmlDocSetRootElement(doc.get(), root);
    xmlNodePtr b = xmlNewDocText(doc.get(), X("b"));
    xmlNodePtr d = xmlNewDocText(doc.get(), X("d"));
    xmlNodePtr a = xmlNewDocText(doc.get(), X("a"));
    xmlNodePtr c = xmlNewDocText(doc.get(), X("c"));

    LibXml::linkLast(root, b);
    EXPECT_EQ(childTexts(root), "b");
    LibXml::linkLast(root, d);
    EXPECT_EQ(childTexts(root), "bd");
    LibXml::linkBefore(b, a); // before the first child
    EXPECT_EQ(childTexts(root), "abd");
    LibXml::linkBefore(d, c); // between two children
    EXPECT_EQ(childTexts(root), "abcd");

    // Each text node is still the one linked, not merged into a neighbour.
    EXPECT_EQ(root->children, a);
    EXPECT_EQ(a->next, b);
    EXPECT_EQ(b->next, c);
    EXPECT_EQ(c->next, d);
}

} // namespace
