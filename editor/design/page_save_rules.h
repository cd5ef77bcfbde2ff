#pragma once

// Whether a modified page is saved, dropped or kept before the page view
// lets it go (another page, closing the project, quitting), and what the
// answer to the caller is.
//
// "Enquire" asks Yes / No / Cancel; "Never", "Do not enquire" and "Backup
// unchanged" save without asking; a page without a file is always asked
// about. A save that fails is never taken for done: the person is asked
// again, Yes tries once more, No drops the changes, Cancel keeps the page.

#include <QString>

#include <cstdint>

enum class SaveAnswer { Yes, No, Cancel };

class IPageSaveSteps
{
public:
    virtual ~IPageSaveSteps() = default;
    virtual bool PageHasChanges() = 0;
    // The save option in force for the page (the document's backup query,
    // which may store the unchanged file first).
    virtual int32_t SaveOptionForPage() = 0;
    // The question whether to save the page's changes.
    virtual SaveAnswer AskSave() = 0;
    // Writes the page; false when it was not written (the reason was shown).
    virtual bool SavePage() = 0;
    virtual void DropChanges() = 0;
};

// False only when the person chose to keep the page (Cancel).
bool RunSaveModified(IPageSaveSteps& steps, bool ask, bool pathEmpty);
