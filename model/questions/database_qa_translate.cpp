// What translating a database and copying its logic add to the question
// database: the walk over the translatable texts, Translate and ApplyLogic.

#include "model/questions/database_qa.h"

#include "model/questions/qa_messages.h"
#include "model/questions/translatable_texts.h"
#include "model/questions/word_list.h"

#include "framework/core/file_exception.h"
#include "framework/xml/xml_helpers.h"
#include "framework/xml/xml_node_copy.h"

#include <QHash>

namespace {
const QString kIdentAttribute = QStringLiteral("ident");
const QString kTitle = QStringLiteral("title");
// Every item element anywhere in the document except those directly under material or resources.
const QString kItems = QStringLiteral("//item[not(parent::material) and not(parent::resources)]");

// Runs the query from node and calls visit on each match in list order; the count is read once
// before the loop.
template<class Visit>
void forEachNode(const XmlNode& node, const QString& query, Visit visit)
{
    const XmlNodeList list = XmlSelectNodes(node, query);
    const int32_t count = XmlGetLength(list);
    for (int32_t i = 0; i < count; ++i)
        visit(XmlGetItem(list, i));
}

// The first direct child element of that name, or none.
XmlNode childNamed(const XmlNode& element, const QString& name)
{
    return XmlSelectSingleNode(element, name);
}

// Replaces only the first "%1" in the message, so "Question %1 missing" with "Q7" gives "Question
// Q7 missing"; a message without "%1" is returned unchanged.
QString messageWithIdent(int id, const QString& ident)
{
    QString text = QaMessageText(id);
    const qsizetype at = text.indexOf(QLatin1String("%1"));
    return at < 0 ? text : text.replace(at, 2, ident);
}
} // namespace

// Items with a nonzero type are questions: each is built with CreateItem and handed to onQuestion,
// and an item that cannot be built is skipped. Other items pass only their title to onText, and
// afterwards come the texts of feedback, metadata comments and material items. A text is written
// back only when onText returns true.
void VisitTranslatableTexts(const CDatabaseQA& database,
                            const std::function<void(CItemQA& question, const XmlNode& element)>& onQuestion,
                            const std::function<bool(QString& text)>& onText)
{
    // A database without a document has nothing to visit.
    if (database.document.isNull())
        return;
    forEachNode(database.document, kItems, [&](const XmlNode& element) {
        if (XmlGetAttributeUInt(element, QStringLiteral("type"), 0) != 0) {
            // The question object is destroyed when this lambda returns, so onQuestion must save
            // any change it makes to it.
            if (const std::unique_ptr<CItemQA> question = database.CreateItem(XmlGetAttribute(element, kIdentAttribute)))
                onQuestion(*question, element);
            return;
        }
        QString title = XmlGetAttribute(element, kTitle);
        if (onText(title))
            XmlSetAttribute(element, kTitle, title);
    });
    for (const QString& query :
         {QStringLiteral("//feedback"), QStringLiteral("//metadata/comment"), QStringLiteral("//material/item")}) {
        forEachNode(database.document, query, [&](const XmlNode& element) {
            QString text = XmlGetText(element);
            if (onText(text))
                XmlSetText(element, text);
        });
    }
}

bool CDatabaseQA::Translate(const QString& wordListPath)
{
    QStringList sources;
    QStringList translations;
    CFileException error;
    // On a read failure the error is reported and the document stays unchanged.
    if (!WordList::Read(wordListPath, sources, translations, &error)) {
        ReportFileException(error);
        return false;
    }
    // The first line of a source wins, as in a search of the list from the top.
    QHash<QString, QString> lookup;
    lookup.reserve(sources.size());
    for (qsizetype i = 0; i < sources.size(); ++i) {
        // A repeated source keeps the translation from its first line.
        if (!lookup.contains(sources[i]))
            lookup.insert(sources[i], translations[i]);
    }

    VisitTranslatableTexts(
        *this,
        [&](CItemQA& question, const XmlNode&) {
            // The question gets only the pairs of its own texts: the same
            // outcome as the whole list, without searching it per text.
            QStringList own;
            question.CollectTexts(own);
            QStringList keys;
            QStringList values;
            for (const QString& text : std::as_const(own)) {
                const auto found = lookup.constFind(text);
                if (found != lookup.cend()) {
                    keys.append(text);
                    values.append(*found);
                }
            }
            // Only the pairs that match this question's own texts are passed; SaveItem then writes
            // the translated question back into the document.
            question.TranslateTexts(keys, values);
            SaveItem(question);
        },
        [&](QString& text) {
            const auto found = lookup.constFind(text);
            if (found == lookup.cend())
                return false;
            text = *found;
            return true;
        });
    // Set even when no text matched.
    modified = true;
    return true;
}

// For each source item with a resprocessing or wizard child, replaces those children in the target
// item with the same ident; problems are appended to report as messages.
void CDatabaseQA::ApplyLogic(CDatabaseQA& target, QString& report) const
{
    if (document.isNull() || target.document.isNull())
        return;
    const QString resprocessing = QStringLiteral("resprocessing");
    const QString wizard = QStringLiteral("wizard");
    // The target's items by ident, the first in document order.
    QHash<QString, XmlNode> targetItems;
    forEachNode(target.document, QStringLiteral("//item"), [&](const XmlNode& element) {
        const QString ident = XmlGetAttribute(element, kIdentAttribute);
        // A repeated ident keeps the first item in document order.
        if (!targetItems.contains(ident))
            targetItems.insert(ident, element);
    });
    forEachNode(document, QStringLiteral("//item"), [&](const XmlNode& element) {
        const XmlNode logic = childNamed(element, resprocessing);
        const XmlNode gaps = childNamed(element, wizard);
        if (logic.isNull() && gaps.isNull())
            return;
        const QString ident = XmlGetAttribute(element, kIdentAttribute);
        const XmlNode into = targetItems.value(ident);
        // A missing target item is reported and left alone; nothing else is changed for it.
        if (into.isNull()) {
            report += messageWithIdent(QaMsg::NoQuestionInTarget, ident);
            return;
        }
        // A target without logic is reported but still receives the copy.
        if (const XmlNode old = childNamed(into, resprocessing); !old.isNull())
            XmlRemoveChild(into, old);
        else
            report += messageWithIdent(QaMsg::NoLogicInTarget, ident);
        // Each node is imported as a deep copy into the target document before it is appended
        // there.
        if (!logic.isNull())
            XmlAppendChild(into, XmlImportNode(target.document, logic, true));
        // Runs whenever the item has logic or a wizard, so a source item with logic but no wizard
        // leaves the target without a wizard.
        if (const XmlNode old = childNamed(into, wizard); !old.isNull())
            XmlRemoveChild(into, old);
        if (!gaps.isNull())
            XmlAppendChild(into, XmlImportNode(target.document, gaps, true));
        target.modified = true;
    });
}
