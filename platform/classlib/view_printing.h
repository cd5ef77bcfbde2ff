#pragma once

// Printing for views that paint pages: the program's view implements the
// steps (prepare, begin, one call per page, end); RunViewPrint asks the user
// through the print dialog and paints on the printer, RunViewPrintPreview
// paints into the print preview.

#include <QRectF>

class QPainter;
class QPrinter;
class QWidget;

struct CPrintInfo
{
    QPrinter* printer = nullptr;
    bool preview = false;
    int minPage = 1;
    // The last page; 0 while unknown (the view then ends by clearing
    // continuePrinting).
    int maxPage = 0;
    int currentPage = 1;
    bool continuePrinting = true;
    // The printable area of the page, in the painter's coordinates.
    QRectF drawRect;

    void SetMaxPage(int page) { maxPage = page; }
};

class CPrintingView
{
public:
    virtual ~CPrintingView() = default;
    // Before the dialog: set the page range. False stops printing.
    virtual bool OnPreparePrinting(CPrintInfo& info);
    virtual void OnBeginPrinting(QPainter& painter, CPrintInfo& info);
    // Paints info.currentPage.
    virtual void OnPrint(QPainter& painter, CPrintInfo& info) = 0;
    virtual void OnEndPrinting(QPainter& painter, CPrintInfo& info);
};

// Print: the dialog through the message-box presenter, then the pages the
// user chose. False when cancelled or when the printer failed.
bool RunViewPrint(CPrintingView& view, QWidget* parent);
// Paints the pages on a printer set up by the caller.
bool PrintViewPages(CPrintingView& view, QPrinter& printer, bool preview);
// Page Preview through QPrintPreviewDialog (shown by the presenter).
void RunViewPrintPreview(CPrintingView& view, QWidget* parent);
