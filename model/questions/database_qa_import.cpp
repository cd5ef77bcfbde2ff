// What a database needs to take questions over from another one: removing
// entries while keeping what they hold, and bringing the files its questions
// name along.

#include "model/questions/database_qa.h"

#include "framework/core/file_utilities.h"
#include "framework/xml/xml_helpers.h"

#include <QSet>


int CDatabaseQA::RemoveItemsKeepingNested(const QStringList& idents)
{
    int removed = 0;
    for (const QString& ident : idents) {
        const XmlNode element = SelectItem(ident);
        if (element.isNull())
            continue;
        // Deleting takes the element with everything inside it: what it
        // holds moves up first.
        const XmlNode parent = XmlGetParentNode(element);
        const XmlNodeList nested = XmlSelectNodes(element, QStringLiteral("item"));
        for (int32_t i = 0; i < XmlGetLength(nested); ++i)
            XmlAppendChild(parent, XmlGetItem(nested, i));
        if (DeleteItem(ident))
            ++removed;
    }
    if (removed > 0)
        modified = true;
    return removed;
}

bool CDatabaseQA::CopyResourceFiles(const QString& targetFolder, bool overwrite, QStringList* notCopied) const
{
    const QString source = GetFolder();
    QSet<QString> seen;
    bool all = true;
    const XmlNodeList rows = XmlSelectNodes(document, QStringLiteral("//resources/item"));
    for (int32_t i = 0; i < XmlGetLength(rows); ++i) {
        const QString text = XmlGetText(XmlGetItem(rows, i));
        if (text.isEmpty() || seen.contains(text))
            continue;
        seen.insert(text);
        // Both ends at their real locations: a ".." or a link must not lead
        // a copy out of either folder.
        const ContainedCopy result = source.isEmpty() || targetFolder.isEmpty()
            ? ContainedCopy::Refused
            : CopyContainedFile(source, text, targetFolder, overwrite);
        if (result == ContainedCopy::Refused || result == ContainedCopy::Failed) {
            all = false;
            if (notCopied)
                notCopied->append(text);
        }
    }
    return all;
}
