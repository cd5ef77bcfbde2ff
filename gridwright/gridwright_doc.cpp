/*
 * Gridwright's document hands its work to the main frame. The file filter comes from the document
 * string, clearing empties the views, and the layout file is read and written by the frame that
 * the document template holds.
 */
#include "gridwright/gridwright_doc.h"

#include "gridwright/gridwright_ids.h"
#include "gridwright/main_frame.h"
#include "platform/classlib/doc_template.h"
#include "platform/classlib/message_box.h"

QString CGridwrightDoc::FileFilter()
{
    // The fourth and fifth newline-separated fields give the filter name and the extension; a
    // missing string gives "Layout Files (*.tvly)".
    const QStringList parts = LoadResourceString(IDS_DOCUMENT, QString()).split(u'\n');
    const QString name = parts.value(3, QStringLiteral("Layout Files"));
    const QString extension = parts.value(4, QStringLiteral(".tvly"));
    return QStringLiteral("%1 (*%2)").arg(name, extension);
}

void CGridwrightDoc::DeleteContents()
{
    ClearAllViews();
}

bool CGridwrightDoc::Serialize(QIODevice& device, bool storing, QString* error)
{
    CMainFrame* mainFrame = frame();
    if (!mainFrame) {
        if (error)
            *error = QStringLiteral("no window holds the layout");
        return false;
    }
    return mainFrame->SerializeLayout(device, storing, error);
}

CMainFrame* CGridwrightDoc::frame() const
{
    return GetDocTemplate() ? qobject_cast<CMainFrame*>(GetDocTemplate()->GetFrame()) : nullptr;
}
