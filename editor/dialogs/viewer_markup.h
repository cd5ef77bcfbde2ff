#pragma once

// The picture and table viewers a page shows Gridwright's work with: the
// markup the PictView and DivorIved commands insert (an IFRAME that loads a
// viewer page where the page declares a modern rendering mode, an OBJECT of
// the viewer control elsewhere), and the layout file behind a table view.

#include "platform/html/html_dom.h"

#include <QString>

// What the person gave in the PictView or DivorIved dialog.
struct ViewerInsertValues
{
    bool iframe = false;
    QString file;    // as typed or chosen
    QString caption; // optional
    QString width;   // CSS lengths
    QString height;
};

// The page declares its rendering mode (a META with http-equiv
// "X-UA-Compatible"): viewers go in as IFRAMEs. Nothing is added to the page.
bool PageWantsViewerFrames(HtmlDocument& document);

// The markup of a picture view with the new element id and the file's
// page-relative address. Values go into attributes escaped (& < > "), the
// caption into text (& < >), so no value adds markup of its own.
QString PictViewHtml(const ViewerInsertValues& values, const QString& id, const QString& address);
// The same for a table view; its OBJECT names the layout by its address too.
QString DivorIvedHtml(const ViewerInsertValues& values, const QString& id, const QString& address);

class CTemplates;

// The viewer page an IFRAME picture view loads, beside the course page.
QString PictViewPagePath();
// A new picture view frame must not show an empty page: where the page
// folder lacks the viewer page, the templates' "PICTVIEW" resource is copied
// into it, nothing that is there overwritten. True when the viewer page is
// there afterwards.
bool EnsurePictViewPage(CTemplates& templates, const QString& pageFolder);

// The layout file behind a table view: for an IFRAME its src after the page
// folder with the extension "tvly", when that file exists; for an OBJECT its
// "LayoutFile" parameter after the page folder (an absolute one as it is).
// Empty for anything else, a missing file or a missing parameter.
QString TableViewLayoutPath(const HtmlElement& element, const QString& pageFolder);

// Starts Gridwright on the layout behind a table view; false (nothing
// started) where there is none.
bool OpenTableViewInGridwright(const HtmlElement& element, const QString& pageFolder);
