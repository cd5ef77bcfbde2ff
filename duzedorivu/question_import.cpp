/*
 * Merges one question database into another in ordered steps: global feedback, resource files,
 * item idents, then the source root's elements. The feedback step and the item steps are each
 * wrapped, so a COM failure stops the import there and is recorded in the report's failure and
 * code. Whatever was already merged stays in place. The idents of the source's items are renewed
 * in the source itself before any copy is made, so the copies carry the new idents.
 * QuestionImportReportText later turns the same report into the paragraphs of the closing message.
 */
#include "duzedorivu/question_import.h"

#include "framework/core/com_exception.h"
#include "framework/xml/xml_helpers.h"
#include "framework/xml/xml_node_copy.h"
#include "model/questions/database_qa.h"
#include "model/questions/layout_merge.h"
#include "platform/resources/resource_lookup.h"

#include <QSet>

namespace {

const QString kIdent = QStringLiteral("ident");
// Questions and groups; the rows of material and resource lists are "item"
// elements too, but their idents name materials and files.
const QString kItemQuery = QStringLiteral("item[not(parent::material) and not(parent::resources)]");

// What a database without its own takes from the imported one: it keeps its
// own where it has one.
const QStringList kTakenWhenMissing
    = {QStringLiteral("metadata"), QStringLiteral("outcomes"), QStringLiteral("matcol")};

// How many entries of a left-out element are worth naming.
int32_t countOf(const XmlNode& element)
{
    // Only "outcomes" and "matcol" are counted, by their direct "outcome" and "material" children.
    // Any other name gives -1, which elementLines shows as the bare name.
    const QString name = element.nodeName();
    if (name == QStringLiteral("outcomes"))
        return XmlGetLength(XmlSelectNodes(element, QStringLiteral("outcome")));
    if (name == QStringLiteral("matcol"))
        return XmlGetLength(XmlSelectNodes(element, QStringLiteral("material")));
    return -1;
}

} // namespace

QuestionImportReport ImportQuestionsFrom(CDatabaseQA& destination, CDatabaseQA& source)
{
    QuestionImportReport report;
    const XmlNode sourceRoot = source.GetRoot();
    const XmlNode destinationRoot = destination.GetRoot();
    // If either side has no root, the import ends with an empty report and nothing changed.
    if (sourceRoot.isNull() || destinationRoot.isNull())
        return report;

    try {
        // Feedback is counted before and after the merge, so the destination is marked modified
        // only when the merge actually added feedback. An equal count leaves the flag as it was.
        const int32_t before = XmlGetLength(XmlSelectNodes(destination.document, QStringLiteral("//global/feedback")));
        destination.MergeGlobalFeedback(source);
        if (XmlGetLength(XmlSelectNodes(destination.document, QStringLiteral("//global/feedback"))) != before)
            destination.modified = true;
        // The source's global elements are removed here so that the root walk below does not meet
        // them and list them as left out.
        XmlRemoveChildren(sourceRoot, QStringLiteral("global"));
    } catch (const CComException& error) {
        report.failure = QuestionImportReport::Failure::Feedback;
        report.failureCode = int32_t(error.m_hr);
        return report;
    }

    // The files follow before the questions that name them.
    source.CopyResourceFiles(destination.GetFolder(), false, &report.notCopied);

    try {
        // Every selection by ident takes the first match, so an imported
        // item must not share its ident with one already there (nor with
        // another imported one).
        QSet<QString> used;
        // Idents are compared upper-cased, so "q1" and "Q1" count as the same. The set starts with
        // every question and group ident in the destination, at any depth.
        const XmlNodeList existing = XmlSelectNodes(destinationRoot, QStringLiteral(".//") + kItemQuery);
        for (int32_t i = 0; i < XmlGetLength(existing); ++i)
            used.insert(XmlGetAttribute(XmlGetItem(existing, i), kIdent).toUpper());
        const XmlNodeList imported = XmlSelectNodes(sourceRoot, QStringLiteral(".//") + kItemQuery);
        for (int32_t i = 0; i < XmlGetLength(imported); ++i) {
            const XmlNode item = XmlGetItem(imported, i);
            QString ident = XmlGetAttribute(item, kIdent);
            // Example: the destination holds "A1" and the source holds "a1" and "B2". Then "a1"
            // gets a new ident and renewed becomes 1, while "B2" is kept. Each kept or new ident
            // joins the set, so a later source item "b2" would be renewed too.
            if (used.contains(ident.toUpper())) {
                ident = CDatabaseQA::NewIdent();
                XmlSetAttribute(item, kIdent, ident);
                ++report.renewed;
            }
            used.insert(ident.toUpper());
        }

        // Only the source root's direct children are walked; nested items come along inside their
        // parent's deep copy.
        for (XmlNode child = sourceRoot.firstChild(); !child.isNull(); child = child.nextSibling()) {
            if (!child.isElement())
                continue;
            if (child.nodeName() != QStringLiteral("item")) {
                // A non-item element is taken only when it is metadata, outcomes or matcol and the
                // destination has no element of that name. Everything else goes to leftOut,
                // including one of those three that the destination already has.
                const bool wanted = kTakenWhenMissing.contains(child.nodeName())
                    && XmlSelectSingleNode(destinationRoot, child.nodeName()).isNull();
                if (!wanted) {
                    report.leftOut.append({child.nodeName(), countOf(child)});
                    continue;
                }
                // Before the questions, where a database keeps these.
                const XmlNode firstItem = XmlSelectSingleNode(destinationRoot, QStringLiteral("item"));
                InsertKeepingLayout(destinationRoot, XmlImportNode(destination.document, child, true), firstItem);
                report.taken.append({child.nodeName(), countOf(child)});
                destination.modified = true;
                continue;
            }
            // The deep copy belongs to the destination document; report.added holds these copies,
            // not the source nodes.
            const XmlNode copy = XmlImportNode(destination.document, child, true);
            InsertKeepingLayout(destinationRoot, copy, XmlNode());
            report.added.append(copy);
            destination.modified = true;
        }
    } catch (const CComException& error) {
        // A failure here keeps the items already added, and report.added still lists them.
        report.failure = QuestionImportReport::Failure::Items;
        report.failureCode = int32_t(error.m_hr);
    }
    return report;
}

namespace {

QString text(uint32_t id, const char* fallback)
{
    // An empty lookup result falls back to the UTF-8 default text, so a missing resource still
    // yields a message.
    const QString found = Resources::ResourceLookup::current().text(id);
    return found.isEmpty() ? QString::fromUtf8(fallback) : found;
}

// One line per element: its name, with how many conditions or lists it holds.
QString elementLines(const QList<QuestionImportReport::LeftOut>& elements)
{
    QStringList lines;
    for (const QuestionImportReport::LeftOut& element : elements) {
        const QString name = u'"' + element.name + u'"';
        // A count of -1 gives the quoted name alone. "outcomes" uses the conditions text and any
        // other counted element uses the lists text. For example, "outcomes" with 7 gives
        // "\"outcomes\" (7 conditions)".
        if (element.count < 0)
            lines << name;
        else if (element.name == QStringLiteral("outcomes"))
            lines << text(IDS_IMPORT_CONDITIONS, "%1 (%2 conditions)").arg(name, QString::number(element.count));
        else
            lines << text(IDS_IMPORT_LISTS, "%1 (%2 lists)").arg(name, QString::number(element.count));
    }
    return lines.join(u'\n');
}

} // namespace

QString QuestionImportReportText(const QuestionImportReport& report)
{
    // The paragraphs come in a fixed order (taken, left out, renewed, not copied), separated by a
    // blank line; with none of them the result is empty. Neither failure nor added enters the
    // text.
    QStringList paragraphs;
    if (!report.taken.isEmpty())
        paragraphs << text(IDS_IMPORT_TAKEN, "These parts of the other database were taken, since this database had none:\n%1")
                          .arg(elementLines(report.taken));
    if (!report.leftOut.isEmpty())
        paragraphs << text(IDS_IMPORT_LEFT_OUT, "These parts of the other database were not imported:\n%1")
                          .arg(elementLines(report.leftOut));
    if (report.renewed > 0)
        paragraphs << text(IDS_IMPORT_RENEWED, "%1 imported entries got new identifiers.").arg(report.renewed);
    if (!report.notCopied.isEmpty())
        paragraphs << text(IDS_IMPORT_NOT_COPIED, "These resource files were not copied:\n%1")
                          .arg(report.notCopied.join(u'\n'));
    return paragraphs.join(QStringLiteral("\n\n"));
}
