#pragma once

// The Results List: one learner's results for one course or exam as a web
// page, the templates folder's "ScoreList.html" or, in the extended report,
// the content's own "Report.html". The page fills itself through the host
// methods below; nothing it calls writes learners' data.

#include "platform/webview/html_view.h"

class CTheDoc;
class CViewList;

class CViewReport : public CHtmlView
{
    Q_OBJECT
public:
    explicit CViewReport(CViewList* summaryList, QWidget* parent = nullptr);

    CTheDoc* GetTheDoc() const;
    void OnUpdate(CView* sender, long hint, CObject* hintObject) override;

    // Navigates to the page of the current content: its own report page
    // when there is one and the extended report is on, else the score list.
    void RefreshReport();
    // The page RefreshReport chose last (empty: none).
    const QString& GetPagePath() const { return m_pagePath; }
    bool IsExtended() const { return m_extended; }
    bool HasContentPage() const { return m_contentPage; }
    void OnExtendedReport();
    // The current learner's score sheet of the current content as text.
    void OnFileExport();

    // The host methods' work, callable without a page.
    QString ConfigText() const;
    // The header line and the score sheet as separated text; empty when
    // there is nothing to export.
    QString ExportText(const QString& separator);

    bool OnShowContextMenu(ContextKind kind, const QPoint& globalPos) override;

private:
    void installHostMethods();
    void showScore(HtmlDocument& page);

    CViewList* m_summaryList;
    bool m_extended = false;
    bool m_contentPage = false;
    // The missing score list was reported; again only after a page was found.
    bool m_toldNoScoreList = false;
    QString m_pagePath;
};
