/*
 * Settles a modified page through IPageSaveSteps: an unchanged page passes, otherwise the answer,
 * asked or taken as Yes, is acted on until a save succeeds, the changes are dropped, or Cancel
 * keeps the page.
 */
#include "editor/design/page_save_rules.h"

#include "editor/course/save_option.h"

bool RunSaveModified(IPageSaveSteps& steps, bool ask, bool pathEmpty)
{
    if (!steps.PageHasChanges())
        return true;
    SaveAnswer answer = SaveAnswer::Yes;
    if (ask && (pathEmpty || steps.SaveOptionForPage() == SaveOptionEnquire))
        answer = steps.AskSave();
    for (;;) {
        switch (answer) {
        case SaveAnswer::Cancel:
            return false;
        case SaveAnswer::No:
            steps.DropChanges();
            return true;
        case SaveAnswer::Yes:
            if (steps.SavePage())
                return true;
            // A failed save puts the question again, so the loop ends only on a working save, No
            // or Cancel.
            answer = steps.AskSave();
            break;
        }
    }
}
