#pragma once

// Gridwright's document. It holds nothing itself: the table, the chart and
// the Create HTML settings live in the main frame and its tab view, which
// read and write the layout file.

#include "platform/classlib/document.h"

class CMainFrame;

class CGridwrightDoc : public CDocument
{
public:
    // "Layout Files (*.tvly)" from the document string.
    static QString FileFilter();

    // Every view drops what it shows: the chart starts anew, the table, its
    // formats and the Create HTML settings stay.
    void DeleteContents() override;
    // The layout file through the frame.
    bool Serialize(QIODevice& device, bool storing, QString* error) override;

private:
    CMainFrame* frame() const;
};
