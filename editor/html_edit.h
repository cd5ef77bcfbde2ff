#pragma once

// The page view as the course structure view drives it.

#include <QString>

class IHtmlEdit
{
public:
    virtual ~IHtmlEdit() = default;
    // Makes sure the page's changes are not lost; false when the person
    // chose to keep the page (the caller keeps its selection).
    virtual bool SaveModified(bool ask) = 0;
    // The page of a course item becomes the current page.
    virtual void OpenPage(const QString& path, const QString& url) = 0;
    // A page item was renamed: the design page takes the title.
    virtual void SetPageTitle(const QString& title) = 0;
};
