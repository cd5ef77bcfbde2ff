/*
 * Course item objects and the classification of hrefs. Whether course items may be deleted or
 * dragged is one process-wide flag shared by every CTreeItemURL. GetHref and GetUrl both resolve
 * relative links against m_strBaseFolder, using IsUrlHref and IsAbsoluteHref to decide what is
 * relative.
 */
#include "controls/tree/tree_item_url.h"

#include <QRegularExpression>
#include <QUrl>

namespace {
bool g_courseItemsEditable = false;
}

CTreeItemURL::CTreeItemURL()
{
    // Both are callbacks, so GetImageIndexes picks the pictures from the link and the expansion
    // state.
    iImage = I_IMAGECALLBACK;
    iSelectedImage = I_IMAGECALLBACK;
}

bool CTreeItemURL::CourseItemsEditable()
{
    return g_courseItemsEditable;
}

void CTreeItemURL::SetCourseItemsEditable(bool editable)
{
    g_courseItemsEditable = editable;
}

void CTreeItemURL::GetImageIndexes(int& image, int& selectedImage, bool expanded) const
{
    // For example, a linked collapsed item gives 0 and selected 2; an unlinked expanded item gives
    // 5 and selected 7.
    const int base = m_strLink.isEmpty() ? 4 : 0;
    image = base + (expanded ? 1 : 0);
    selectedImage = base + 2 + (expanded ? 1 : 0);
}

bool IsUrlHref(const QString& href)
{
    // At least two characters must come before the colon, so "C:\a" counts as a drive path, not a
    // URL.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(href).hasMatch();
}

bool IsAbsoluteHref(const QString& href)
{
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    return href.startsWith(u'/') || href.startsWith(u'\\') || drive.match(href).hasMatch();
}

QString CTreeItemURL::GetHref() const
{
    if (m_strLink.isEmpty())
        return {};
    QString href = m_strLink;
    // The base folder is joined directly, so it must end with its own separator.
    if (!IsUrlHref(href) && !IsAbsoluteHref(href))
        href = m_strBaseFolder + href;
    href.replace(u'\\', u'/');
    return href;
}

QString CTreeItemURL::GetUrl() const
{
    if (m_strLink.isEmpty())
        return {};
    QString url;
    if (IsUrlHref(m_strLink)) {
        url = m_strLink;
    } else {
        QString path = m_strLink;
        if (!IsAbsoluteHref(path))
            path = m_strBaseFolder + path;
        path.replace(u'\\', u'/');
        // Spaces and other reserved characters in the path are percent-encoded.
        url = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    }
    if (!m_strParameters.isEmpty()) {
        // Spaces left in a link that was already a URL are encoded before the query is added; the
        // parameters themselves are appended unchanged.
        url.replace(u' ', QStringLiteral("%20"));
        url += u'?' + m_strParameters;
    }
    return url;
}

bool CTreeItemEdit::SetLabel(const QString&)
{
    // A new label is accepted only while course items are editable.
    return CourseItemsEditable();
}
