/*
 * Shows the given HTML text in an HTML control that the dialog creates when it initialises and
 * then sizes to cover the whole dialog on each resize.
 */
#include "classwarden/view_xml_src_dlg.h"

#include "classwarden/html_ctrl.h"

#include <QResizeEvent>

CViewXMLSrcDlg::CViewXMLSrcDlg(const QString& html, QWidget* parent) : CDialog(IDD, parent), m_text(html)
{
    setSizeGripEnabled(true);
    resize(640, 480);
}

CViewXMLSrcDlg::~CViewXMLSrcDlg() = default;

bool CViewXMLSrcDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (windowTitle().isEmpty())
        setWindowTitle(QStringLiteral("Text"));
    m_html = new CHtmlCtrl(this);
    m_html->setObjectName(ObjectNameOf(kHtmlId));
    m_html->setGeometry(rect());
    m_html->show();
    m_html->SetHtml(m_text);
    return true;
}

void CViewXMLSrcDlg::resizeEvent(QResizeEvent* event)
{
    CDialog::resizeEvent(event);
    // Until OnInitDialog has run the control does not exist yet, so early resizes reach only the
    // dialog.
    if (m_html)
        m_html->setGeometry(QRect(QPoint(0, 0), event->size()));
}
