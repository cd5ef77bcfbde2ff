/*
 * Drives a CPrintingView through prepare, begin, one print call per page, and end, and keeps one
 * printer choice for the whole program. Each entry point makes a fresh high-resolution printer and
 * applies the stored choice to it. Print and Print Setup run a dialog through the message-box
 * presenter and store what the user picked on OK. Preview paints through the preview dialog
 * without storing anything.
 */
#include "platform/classlib/view_printing.h"

#include "platform/classlib/message_box.h"

#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>

bool CPrintingView::OnPreparePrinting(CPrintInfo&)
{
    return true;
}

void CPrintingView::OnBeginPrinting(QPainter&, CPrintInfo&)
{
}

void CPrintingView::OnEndPrinting(QPainter&, CPrintInfo&)
{
}

bool PrintViewPages(CPrintingView& view, QPrinter& printer, bool preview)
{
    CPrintInfo info;
    info.printer = &printer;
    info.preview = preview;
    if (!view.OnPreparePrinting(info))
        return false;
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // The rectangle is moved to the origin because the painter's coordinates start at the corner
    // of the printable area.
    info.drawRect = printer.pageLayout().paintRectPixels(printer.resolution());
    info.drawRect.moveTo(0, 0);
    // Views that count their pages on the printer set the last page here.
    view.OnBeginPrinting(painter, info);
    int first = info.minPage;
    int last = info.maxPage;
    // A page range from the dialog narrows the view's range. If the view's range is 1..0 (last
    // page unknown) and the user picks 3..5, pages 3 to 5 print; if the view's range is 1..4,
    // pages 3 to 4 print.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::max(first, printer.fromPage());
        if (printer.toPage() > 0)
            last = last > 0 ? std::min(last, printer.toPage()) : printer.toPage();
    }
    bool firstPage = true;
    for (int page = first; (last <= 0 || page <= last) && info.continuePrinting; ++page) {
        // A new page is started only between pages, and a failed page feed stops the run.
        if (!firstPage && !printer.newPage())
            break;
        firstPage = false;
        info.currentPage = page;
        view.OnPrint(painter, info);
        // A view that knows no last page ends by clearing continuePrinting.
        if (last <= 0 && page > 10000)
            break;
    }
    view.OnEndPrinting(painter, info);
    return painter.end();
}

CPrintSetup& CPrintSetup::Program()
{
    static CPrintSetup setup;
    return setup;
}

void CPrintSetup::ApplyTo(QPrinter& printer) const
{
    if (!m_set)
        return;
    if (!m_printerName.isEmpty())
        printer.setPrinterName(m_printerName);
    printer.setPageLayout(m_layout);
}

void CPrintSetup::TakeFrom(const QPrinter& printer)
{
    // A file the print dialog printed to is not a printer to come back to.
    if (printer.outputFileName().isEmpty())
        m_printerName = printer.printerName();
    m_layout = printer.pageLayout();
    m_set = true;
}

bool RunPrintSetup(QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    CPrintSetup::Program().ApplyTo(printer);
    if (!MessageBoxPresenter::current().RunPageSetupDialog(parent, printer))
        return false;
    CPrintSetup::Program().TakeFrom(printer);
    return true;
}

bool RunViewPrint(CPrintingView& view, QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    CPrintSetup::Program().ApplyTo(printer);
    // The probe asks the view for its page range so the dialog can offer it. PrintViewPages later
    // prepares the view again with its own info.
    CPrintInfo probe;
    if (!view.OnPreparePrinting(probe))
        return false;
    if (probe.maxPage > 0)
        printer.setFromTo(probe.minPage, probe.maxPage);
    if (!MessageBoxPresenter::current().RunPrintDialog(parent, printer))
        return false;
    CPrintSetup::Program().TakeFrom(printer);
    return PrintViewPages(view, printer, false);
}

void RunViewPrintPreview(CPrintingView& view, QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    CPrintSetup::Program().ApplyTo(printer);
    QPrintPreviewDialog dialog(&printer, parent);
    // The dialog may request pages more than once; each request is a complete run with preview
    // set.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&view](QPrinter* target) { PrintViewPages(view, *target, true); });
    MessageBoxPresenter::current().RunPrintPreview(dialog);
}
