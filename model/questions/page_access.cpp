/*
 * Small page operations for the question model: filling an element, finding the page's address,
 * resolving a name beside the page and reading a form field as an answer record. Each returns
 * false or an empty string when the page or element is not there, so callers need no checks of
 * their own.
 */
#include "model/questions/page_access.h"

#include "model/questions/result_qa.h"

#include <QUrl>

bool SetElementInnerHtml(const HtmlDocument& page, const QString& id, const QString& html,
                         const QString* className)
{
    if (page.isNull())
        return false;
    HtmlElement element = page.findElement(id);
    if (element.isNull())
        return false;
    element.setInnerHtml(html);
    // Without a class name the class is left as it is.
    if (className) {
        if (className->isEmpty())
            element.removeAttribute(QStringLiteral("class"));
        else
            element.setAttribute(QStringLiteral("class"), *className);
    }
    return true;
}

QString GetHtmlDocumentUrl(const HtmlDocument& page)
{
    if (page.isNull())
        return {};
    const QString file = page.filePath();
    return file.isEmpty() ? page.baseUrl() : file;
}

QString GetFormElementName(const HtmlElement& form)
{
    return form.name();
}

QString ResolvePageRelativePath(const HtmlDocument& page, const QString& relative)
{
    QString base = GetHtmlDocumentUrl(page);
    // "C:\q\page.htm" becomes "C:/q/" before the name is added; without any "/" the base is cut to
    // nothing and the relative name stands alone.
    base.replace(u'\\', u'/');
    const qsizetype slash = base.lastIndexOf(u'/');
    base.truncate(slash + 1);
    QString address = base + relative;
    address.replace(u'\\', u'/');
    if (address.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        // A file: URL goes through QUrl and gives its local path, or empty when it is not local.
        const QUrl url(address);
        return url.isLocalFile() ? url.toLocalFile() : QString();
    }
    // A scheme such as "http:" names no local file; a drive letter ("C:/")
    // is no scheme.
    const qsizetype colon = address.indexOf(u':');
    const qsizetype firstSlash = address.indexOf(u'/');
    if (colon > 1 && (firstSlash < 0 || colon < firstSlash))
        return {};
    return address;
}

bool IsCheckOrRadioInput(const HtmlElement& input)
{
    const QString type = input.controlType();
    return type == QLatin1String("checkbox") || type == QLatin1String("radio");
}

bool ReadAnswerElement(const HtmlElement& element, CResultRec& record)
{
    const QString id = element.id();
    if (element.hasTag(QStringLiteral("INPUT"))) {
        // Check boxes and radio buttons give a yes/no record from their ticked state, other inputs
        // their typed value.
        record = IsCheckOrRadioInput(element) ? CResultRec::CResultRecBool(id, element.checked())
                                              : CResultRec(id, element.value());
        return true;
    }
    if (element.hasTag(QStringLiteral("TEXTAREA"))) {
        record = CResultRec(id, element.value());
        return true;
    }
    if (element.hasTag(QStringLiteral("SELECT"))) {
        const int32_t index = element.selectedIndex();
        // The first entry gives an empty value, any other its index as text: the third entry gives
        // "2".
        record = CResultRec(id, index == 0 ? QString() : QString::number(index));
        return true;
    }
    return false;
}
