#include "editor/view_start_page.h"

#include <QFileInfo>

CViewStartPage::CViewStartPage(QWidget* parent)
    : CHtmlView(parent)
{
    setObjectName(QStringLiteral("ViewStartPage"));
}

void CViewStartPage::Reload()
{
    Navigate(!m_path.isEmpty() && QFileInfo(m_path).isFile() ? m_path : QStringLiteral("about:blank"));
}
