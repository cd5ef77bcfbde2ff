#include "duzedorivu/properties_bar.h"

#include "controls/propgrid/xml_property_grid.h"

#include <QApplication>
#include <QEvent>

CPropertiesBar::CPropertiesBar(const QString& title, QWidget* parent)
    : QDockWidget(title, parent), m_pGrid(new CXmlPropertyGrid(this))
{
    setObjectName(QStringLiteral("MetadataPane"));
    m_pGrid->setObjectName(QStringLiteral("id%1").arg(kGridId));
    // The dock widget keeps its widget filling the pane's client area.
    setWidget(m_pGrid);
    // The focus given to the pane goes on to the grid.
    setFocusProxy(m_pGrid);
    SetPropListFont();
    qApp->installEventFilter(this);
    m_pGrid->EnableHeaderCtrl(false, QStringLiteral("Property"), QStringLiteral("Value"));
}

void CPropertiesBar::SetPropListFont()
{
    QFont font = QApplication::font();
    const QFont menu = QApplication::font("QMenu");
    if (menu.pixelSize() > 0)
        font.setPixelSize(menu.pixelSize());
    else
        font.setPointSizeF(menu.pointSizeF());
    font.setWeight(menu.weight());
    font.setItalic(menu.italic());
    m_pGrid->setFont(font);
}

bool CPropertiesBar::eventFilter(QObject* watched, QEvent* event)
{
    // A changed desktop font is announced to the application object.
    if (watched == qApp && event->type() == QEvent::ApplicationFontChange)
        SetPropListFont();
    return QDockWidget::eventFilter(watched, event);
}
