/*
 * A file-name row whose value is the path as text, and which always has a button. Clicking the
 * button opens the file dialog, for opening or saving, on the current path with the stored
 * extension, flags and filter. A confirmed path is written into the value and into any in-place
 * edit, and focus then returns to the edit or the grid.
 */
#include "controls/propgrid/grid_property_file.h"

#include "controls/propgrid/property_grid_ctrl.h"
#include "framework/widgets/fec_file_dialog.h"
#include "platform/classlib/message_box.h"

#include <QLineEdit>

CGridPropertyFile::CGridPropertyFile(const QString& name, const QString& fileName, const QString& description,
                                     uint32_t data, bool openDialog)
    : CGridProperty(name, CPropVariant::Text(fileName), description, data), m_bOpenFileDialog(openDialog),
      m_dwFileOpenFlags(OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT)
{
    m_dwFlags |= kHasButton;
}

void CGridPropertyFile::SetFilter(const QString& filter)
{
    // "#12" loads the resource string with that number, while "#abc" or any other text is kept as
    // given.
    bool number = false;
    const uint32_t id = filter.startsWith(u'#') ? filter.mid(1).toUInt(&number) : 0;
    m_strFilter = number ? LoadResourceString(id) : filter;
}

bool CGridPropertyFile::OnClickButton(QPoint)
{
    // The grid compares the text form before and after and reports a change.
    CFECFileDialog dialog(m_bOpenFileDialog, m_strDefExt, FormatProperty(), m_dwFileOpenFlags, m_strFilter, m_pWndList);
    if (dialog.DoModal() == IDOK) {
        m_varValue = CPropVariant::Text(dialog.GetPathName());
        if (auto* edit = qobject_cast<QLineEdit*>(m_pWndInPlace.data()))
            edit->setText(m_varValue.bstrVal);
        Redraw();
    }
    // Focus goes back whether or not the dialog was confirmed.
    if (m_pWndInPlace)
        m_pWndInPlace->setFocus();
    else if (m_pWndList)
        m_pWndList->setFocus();
    return true;
}
