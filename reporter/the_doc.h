#pragma once

// Ziveraro's document: one installation's configuration file, opened
// read-only, with its learners' summaries (CReporterData), and the notifier
// of the content tree: selecting an item makes a user and a course or exam
// current and updates the views.

#include "platform/classlib/document.h"
#include "reporter/core/reporter_data.h"
#include "reporter/touchtree/touch_tree_model.h"

#include <QElapsedTimer>

#include <memory>
#include <vector>

class CLearnerLoader;
class CMainFrame;
class QTimer;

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

    // ---- The learners' read after a configuration opened
    // The learners are read on threads of their own, those the shown table
    // needs first; the views are rebuilt as they come and once more when
    // the read is done (the totals wait for it). Progress and Cancel are in
    // the status bar; a failing store asks Retry or Cancel once.
    void StartReading();
    // Ends the read; the learners not read stay so.
    void CancelRead();
    // Waits until the read has ended (messages answered as they come).
    void WaitForRead();
    // Takes what the read gave so far and moves the progress; ends the
    // read when nothing is left. Runs on a timer while reading.
    void PollRead();

protected:
    void ReportMessage(uint32_t id, const QString& text) override;
    bool AskStoreRetry(const QString& text) override;

private:
    bool openWithBusyDialog(const QString& path);
    void finishRead();
    // Ends a read without a word and without touching a window.
    void stopRead();
    // The learners the table of the selection shows.
    QList<CUser*> shownUsers() const;
    CMainFrame* frame() const;

    TreeSelection m_selection;
    std::unique_ptr<CLearnerLoader> m_loader;
    std::unique_ptr<QTimer> m_poll;
    // Indices of the learners the shown table waits for.
    std::vector<int> m_waitingFor;
    QElapsedTimer m_sinceRebuild;
};

// The busy dialog of a configuration load (dialog 130, a marquee); made once.
void RegisterReporterBusyDialog();
