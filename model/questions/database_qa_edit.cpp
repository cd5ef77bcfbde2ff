// What the program that writes question databases adds to the database
// object: new databases from a template, the upgrade of older files' global
// feedback, saving, new items and idents.

#include "model/questions/database_qa.h"

#include "framework/core/file_path.h"
#include "framework/core/system_utilities.h"
#include "framework/xml/xml_helpers.h"
#include "framework/xml/xml_exchange.h"
#include "framework/xml/xml_node_copy.h"
#include "model/questions/layout_merge.h"
#include "model/questions/qa_messages.h"

namespace {

const QString kRootName = QStringLiteral("questestinterop");
const QString kIdent = QStringLiteral("ident");

// Rows of material and resource lists are "item" elements too, but their
// "ident" names a material or file and must stay.
const QString kRenewedItems = QStringLiteral("item[not(parent::material) and not(parent::resources)]");

} // namespace

bool CDatabaseQA::CreateEmptyDatabase()
{
    document = XmlDocument();
    if (!CreateDocument())
        return false;
    try {
        XmlAppendChild(document, XmlCreateProcessingInstruction(document, QStringLiteral("xml"),
                                                                QStringLiteral("version=\"1.0\" encoding=\"utf-8\"")));
        return !XmlInsertBeforeUnchecked(document, XmlNewElement(document, kRootName), XmlNode()).isNull();
    } catch (const CComException&) {
        return false;
    }
}

bool CDatabaseQA::NewFromTemplate(const QString& templateText)
{
    document = XmlDocument();
    modified = false;
    if (!CreateDocument())
        return false;
    if (!XmlLoadText(document, templateText)) {
        // Nothing of a failed parse may stay behind as a database.
        document = XmlDocument();
        CreateDocument();
        version = 100;
        return false;
    }
    version = uint16_t(XmlGetAttributeUInt(GetRoot(), QStringLiteral("version"), 100));
    return true;
}

bool CDatabaseQA::UpgradeGlobal(const QString& templateText, bool* changed)
{
    if (changed)
        *changed = false;
    XmlDocument source;
    if (!XmlLoadText(source, templateText))
        return false;
    const XmlNode feedback
        = XmlSelectSingleNode(source, QStringLiteral("//global[@version='%1']").arg(int(version)));

    XmlNode global = XmlSelectSingleNode(document, QStringLiteral("//global"));
    if (global.isNull()) {
        const XmlNode root = GetRoot();
        if (root) {
            global = XmlAppendNewElement(root, QStringLiteral("global"));
            if (changed)
                *changed = !global.isNull();
        }
    }
    if (feedback.isNull() || global.isNull())
        return false;
    if (changed && feedback.firstChild())
        *changed = true;
    XmlCopyChildren(document, feedback, global, true);
    return true;
}

void CDatabaseQA::SetVersion(uint16_t number)
{
    version = number;
    const XmlNode root = GetRoot();
    if (root)
        XmlSetAttributeInt(root, QStringLiteral("version"), number);
}

bool CDatabaseQA::Save(const QString& filePath)
{
    if (!XmlSaveUserFile(document, filePath))
        return false;
    modified = false;
    path = filePath;
    return true;
}

XmlElement CDatabaseQA::NewItemElement(uint32_t type, const QString& title)
{
    CreateDocument();
    const XmlElement element = XmlNewElement(document, QStringLiteral("item"));
    XmlSetAttribute(element, kIdent, NewIdent());
    XmlSetAttribute(element, QStringLiteral("title"), title);
    if (type != 0)
        XmlSetAttributeInt(element, QStringLiteral("type"), int32_t(type));
    return element;
}

QString CDatabaseQA::NewIdent()
{
    return MakeGuidName(QStringLiteral("QA"));
}

void CDatabaseQA::RenewIdentifiers(const XmlNode& top)
{
    const XmlNode start = top.isNull() ? XmlNode(document) : top;
    if (start.isNull())
        return;
    if (!top.isNull() && XmlSelectSingleNode(top, QStringLiteral("self::") + kRenewedItems))
        XmlSetAttribute(top, kIdent, NewIdent());
    const XmlNodeList items = XmlSelectNodes(start, QStringLiteral(".//") + kRenewedItems);
    for (int32_t i = 0; i < XmlGetLength(items); ++i)
        XmlSetAttribute(XmlGetItem(items, i), kIdent, NewIdent());
    modified = true;
}

QString CDatabaseQA::itemContent(CItemQA& item)
{
    const XmlElement scratch = XmlNewElement(document, QStringLiteral("item"));
    CXmlExchange x(scratch, true);
    item.Exchange(x);
    return scratch.xml();
}

QString CDatabaseQA::itemContent(const XmlNode& element)
{
    const std::unique_ptr<CItemQA> stored
        = CreateItemQA(uint32_t(XmlGetElementAttributeInt(element, QStringLiteral("type"), 0)));
    if (!stored)
        return element.xml();
    CXmlExchange x(element, false);
    stored->Exchange(x);
    return itemContent(*stored);
}

bool CDatabaseQA::SaveItem(CItemQA& item)
{
    const XmlNode element = SelectItem(item.ident);
    if (element.isNull())
        return false;
    // What the element would read as, compared with what the item writes:
    // an item shown in a form and stored unedited leaves its element alone.
    const QString wanted = itemContent(item);
    if (itemContent(element) == wanted)
        return true;

    // The item written into a copy of its element, then only the difference
    // carried over, so that what the author laid out stays as it was.
    XmlNode copy;
    element.cloneNode(true, &copy);
    CXmlExchange x(copy, true);
    item.Exchange(x);
    LayoutMergeReport report;
    MergeKeepingLayout(element, copy, &report);
    // An attribute the exchange adds with the value that its absence reads
    // as (a duration of 0, "WizGen" No) is left out.
    for (auto [node, name] : std::as_const(report.addedAttributes)) {
        const std::optional<QString> value = node.attribute(name);
        if (!value)
            continue;
        node.removeAttribute(name);
        if (itemContent(element) != wanted)
            node.setAttribute(name, *value);
    }
    // So is an empty element the exchange makes on its way ("resprocessing"
    // of a question without conditions).
    for (XmlNode added : std::as_const(report.addedElements)) {
        if (added.hasChildNodes() || added.attributes().length() > 0)
            continue;
        XmlNode parent = added.parentNode();
        const XmlNode next = added.nextSibling();
        const XmlNode space = added.previousSibling();
        RemoveKeepingLayout(parent, added);
        if (itemContent(element) != wanted) {
            if (space && space.parentNode().isNull())
                parent.insertBefore(space, next);
            parent.insertBefore(added, next);
        }
    }
    if (itemContent(element) != wanted) {
        qCWarning(lcQuestions) << "layout-keeping save missed a change of" << item.ident << "; written whole";
        return item.SaveToDatabase(XmlGetParentNode(element));
    }
    return true;
}

XmlElement CDatabaseQA::GetRoot() const
{
    return XmlSelectSingleNode(document, kRootName);
}

QString CDatabaseQA::GetFolder() const
{
    return CFilePath(path).GetFolder(true);
}
