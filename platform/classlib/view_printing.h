#pragma once

// Printing for views that paint pages: the program's view implements the
// steps (prepare, begin, one call per page, end); RunViewPrint asks the user
// through the print dialog and paints on the printer, RunViewPrintPreview
// paints into the print preview.

#include <QPageLayout>
#include <QRectF>
#include <QString>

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

// The printer and page the user chose last, in Print Setup or in a print
// dialog, for the whole program: each print and preview starts from them.
class CPrintSetup
{
public:
    static CPrintSetup& Program();

    void ApplyTo(QPrinter& printer) const;
    void TakeFrom(const QPrinter& printer);
    bool IsSet() const { return m_set; }
    const QString& PrinterName() const { return m_printerName; }
    const QPageLayout& PageLayout() const { return m_layout; }
    void Reset() { *this = CPrintSetup(); }

private:
    bool m_set = false;
    QString m_printerName;
    QPageLayout m_layout;
};

// Print Setup: the page setup dialog through the message-box presenter over
// the program's printer; OK keeps the choice. False when cancelled.
bool RunPrintSetup(QWidget* parent);

// Print: the dialog through the message-box presenter, then the pages the
// user chose. False when cancelled or when the printer failed.
bool RunViewPrint(CPrintingView& view, QWidget* parent);
// Paints the pages on a printer set up by the caller.
bool PrintViewPages(CPrintingView& view, QPrinter& printer, bool preview);
// Page Preview through QPrintPreviewDialog (shown by the presenter).
void RunViewPrintPreview(CPrintingView& view, QWidget* parent);
