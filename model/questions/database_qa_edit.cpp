// What the program that writes question databases adds to the database
// object: new databases from a template, the upgrade of older files' global
// feedback, saving, new items and idents.

#include "model/questions/database_qa.h"

#include "framework/core/file_path.h"
#include "framework/core/system_utilities.h"
#include "framework/xml/xml_helpers.h"
#include "framework/xml/xml_node_copy.h"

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

bool CDatabaseQA::SaveItem(CItemQA& item)
{
    const XmlNode element = SelectItem(item.ident);
    if (element.isNull())
        return false;
    return item.SaveToDatabase(XmlGetParentNode(element));
}

XmlElement CDatabaseQA::GetRoot() const
{
    return XmlSelectSingleNode(document, kRootName);
}

QString CDatabaseQA::GetFolder() const
{
    return CFilePath(path).GetFolder(true);
}
