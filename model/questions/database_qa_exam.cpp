// What composing exams adds to the question database: the sources of exam
// pages and pool entries, the entries' titles and the merge of the pools'
// global feedback into the exam database.

#include "model/questions/database_qa.h"

#include "framework/xml/xml_exchange.h"
#include "framework/xml/xml_helpers.h"
#include "framework/xml/xml_node_copy.h"

#include <stdexcept>

// A question page is read straight from the page element through an item of its type, while a
// group page gets the lines of its questions at any depth. A type without an item class adds no
// question lines, but the header and, when not printable, the "@qaxml" line are still written.
QString CDatabaseQA::GetExamPageSource(const XmlNode& page, bool printable) const
{
    const QString title = XmlGetAttribute(page, QStringLiteral("title"));
    QString source;
    if (printable) {
        source = QStringLiteral("@qaExamPagePrint %1\r\n\r\n").arg(title);
    } else {
        source = QStringLiteral("@doc\r\n@qaExamPage %1\r\n\r\n").arg(title);
        // Only a direct "userscript" child counts, and its presence alone adds the lines: an empty
        // one writes "@qaUserScript" followed by an empty line.
        const XmlNode script = XmlSelectSingleNode(page, QStringLiteral("userscript"));
        if (script)
            source += QStringLiteral("@qaUserScript\r\n%1\r\n").arg(XmlGetText(script));
    }
    // A missing "type" reads as 0, so such an element is handled as a group.
    const uint32_t type = XmlGetAttributeUInt(page, QStringLiteral("type"), 0);
    if (type != 0) {
        if (std::unique_ptr<CItemQA> item = CreateItemQA(type)) {
            CXmlExchange x(page, false);
            item->Exchange(x);
            item->WriteSource(source);
        }
    } else {
        AppendItemsSource(page, source);
    }
    if (!printable)
        source += QStringLiteral("@qaxml %1\r\n").arg(GetFileName());
    return source;
}

// Unlike GetExamPageSource, each question is looked up again by its ident through CreateItem, so a
// child group, a child without ident or an unknown type gives no item and adds nothing.
void CDatabaseQA::AppendEntrySourceById(const QString& ident, QString& text) const
{
    const XmlNode entry = SelectItem(ident);
    if (entry.isNull())
        throw std::invalid_argument("no pool entry with that ident");
    if (XmlGetAttributeUInt(entry, QStringLiteral("type"), 0) != 0) {
        if (std::unique_ptr<CItemQA> item = CreateItem(ident))
            item->WriteSource(text);
        return;
    }
    const XmlNodeList children = XmlSelectNodes(entry, QStringLiteral("item"));
    for (int32_t i = 0; i < XmlGetLength(children); ++i) {
        if (std::unique_ptr<CItemQA> item = CreateItem(XmlGetAttribute(XmlGetItem(children, i), QStringLiteral("ident"))))
            item->WriteSource(text);
    }
}

// For example, title "Fractions" with comment "easy" gives "Fractions (easy)"; an empty comment
// leaves the bare title.
QString CDatabaseQA::GetEntryDisplayTitle(const XmlNode& element)
{
    QString title = XmlGetAttribute(element, QStringLiteral("title"));
    const QString comment = XmlGetText(XmlSelectSingleNode(element, QStringLiteral("metadata/comment")));
    if (!comment.isEmpty())
        title += QStringLiteral(" (%1)").arg(comment);
    return title;
}

// Feedback is matched by ident alone: one whose ident is already here is skipped even when its
// text differs, and a repeated ident within the source is skipped because its first copy was
// appended before the check. Without a source "global" nothing happens, even when this database
// has no root.
void CDatabaseQA::MergeGlobalFeedback(const CDatabaseQA& source)
{
    const XmlNode from = XmlSelectSingleNode(source.document, QStringLiteral("/questestinterop/global"));
    if (from.isNull())
        return;
    XmlNode into = XmlSelectSingleNode(document, QStringLiteral("/questestinterop/global"));
    if (into.isNull()) {
        const XmlNode root = GetRoot();
        if (root.isNull())
            throw std::invalid_argument("the exam database has no root");
        into = XmlAppendChild(root, XmlCreateNode(document, int32_t(XmlNodeType::Element), QStringLiteral("global"),
                                                  QString()));
    }
    const XmlNodeList feedback = XmlSelectNodes(from, QStringLiteral("feedback"));
    for (int32_t i = 0; i < XmlGetLength(feedback); ++i) {
        const XmlNode element = XmlGetItem(feedback, i);
        const QString ident = XmlGetAttribute(element, QStringLiteral("ident"));
        if (XmlSelectByAttribute(into, QStringLiteral("feedback"), QStringLiteral("ident"), ident).isNull())
            XmlAppendChild(into, XmlImportNode(document, element, true));
    }
}
