#pragma once

// Puts the page views into the Editor's main frame: the tabbed page view as
// its view, the page side of the project document, the course view's pages,
// the frame's menus per tab, its progress, and the undo buttons of the
// design page.

#include <QString>

class CMainFrame;
class CTheDoc;
class CViewTabHtml;

CViewTabHtml* CreatePageViews(CMainFrame* frame, CTheDoc* document, const QString& startPagePath);
