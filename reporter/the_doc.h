#pragma once

// Ziveraro's document: one installation's configuration file, opened
// read-only, with its learners' summaries (CReporterData), and the notifier
// of the content tree: selecting an item makes a user and a course or exam
// current and updates the views.

#include "platform/classlib/document.h"
#include "reporter/core/reporter_data.h"
#include "reporter/touchtree/touch_tree_model.h"

class CMainFrame;

// What the tree's selection stands for, as the views read it.
struct TreeSelection
{
    bool valid = false; // false: nothing is selected
    int kind = -1;
    void* data = nullptr;
    void* parentData = nullptr;
};

class CTheDoc : public CDocument, public CReporterData, public CTouchTreeNotifier
{
public:
    CTheDoc();
    ~CTheDoc() override;

    // Loads the file; the views are told (hint 100) and the tree shows
    // courses, also when loading failed (the document is then empty).
    bool OnOpenDocument(const QString& path) override;
    bool OnNewDocument() override;
    void DeleteContents() override;
    // At program start: the installation's registered configuration, else
    // the profile value "ConfigFile".
    void LoadInitialConfiguration();

    // Courses (true) or exams; refills the tree and tells the views.
    void SetContentMode(bool courses);
    // Starts Duzedorivu beside the program, on the current content's
    // question database when there is one.
    void StartDuzedorivu();

    const TreeSelection& GetSelection() const { return m_selection; }
    // Row commands of the statistics list set the current user and content.
    bool CanShowResultsList() const { return GetCurrentUser() && GetCurrentContent(); }
    bool CanShowCourseRating() const { return GetCurrentContent() != nullptr; }

    // CTouchTreeNotifier
    void OnSelectionChanged(CTouchTreeModel* tree, CTouchTreeItem* item) override;

protected:
    void ReportMessage(uint32_t id, const QString& text) override;

private:
    bool loadWithBusyDialog(const QString& path);
    CMainFrame* frame() const;

    TreeSelection m_selection;
};

// The busy dialog of a configuration load (dialog 130, a marquee); made once.
void RegisterReporterBusyDialog();
