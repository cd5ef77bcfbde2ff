#pragma once

// The page open in the page views, as the project document needs it: whether
// it has changes, writing or dropping them, and unloading it. The page views
// implement it; without one the document has no page.
class ICoursePageHost
{
public:
    virtual ~ICoursePageHost() = default;

    // The design view is dirty or the source text was changed.
    virtual bool IsPageModified() const = 0;
    // Writes the page to its file; false when it was not written (the
    // failure has been shown, or the person cancelled).
    virtual bool SavePage() = 0;
    // Forgets the page's changes.
    virtual void DropPageChanges() = 0;
    // Shows a blank page.
    virtual void ClearPage() = 0;
    // Shows the page again as its file now holds it (after the file was
    // written by someone else, e.g. restored from the backup), dropping any
    // text the views kept of it.
    virtual void ReloadPageFromFile() = 0;
};
