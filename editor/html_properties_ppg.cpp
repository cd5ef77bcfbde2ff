/*
 * A property-sheet page holding a placeholder that the attribute grid replaces when the page is
 * first shown. After that, each OnInitDialog reloads the grid from the element.
 */
#include "editor/html_properties_ppg.h"

#include "editor/html_property_grid.h"

#include <QVBoxLayout>

CHtmlPropertiesPPg::CHtmlPropertiesPPg(const HtmlElement& element, bool attributes, QWidget* parent)
    : CDialog(IDD, parent)
    , m_element(element)
    , m_attributes(attributes)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    auto* placeholder = new QWidget(this);
    placeholder->setObjectName(ObjectNameOf(IDC_GRID));
    placeholder->setMinimumSize(320, 220);
    layout->addWidget(placeholder);
}

bool CHtmlPropertiesPPg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The caption is changed only when the page sits inside another window, and every "%s" in it
    // is replaced.
    if (QWidget* sheet = window(); sheet && sheet != this) {
        const QString caption = sheet->windowTitle();
        if (caption.contains(QStringLiteral("%s")))
            sheet->setWindowTitle(QString(caption).replace(QStringLiteral("%s"), m_element.tagName()));
    }
    // The grid is made once. If CreateFromDlgItem fails it is deleted and m_grid stays null, so
    // the grid is neither filled nor returned.
    if (!m_grid) {
        auto* grid = new CHtmlPropertyGrid(this);
        if (grid->CreateFromDlgItem(IDC_GRID, this))
            m_grid = grid;
        else
            delete grid;
    }
    if (m_grid)
        m_grid->LoadAttributes(m_element, !m_attributes);
    return true;
}
