/*
 * A palette button that paints a picture with a drop-down arrow and, on click, opens a CToolBarDlg
 * popup below itself. The popup's grid shows this button's pictures and starts with the current
 * item selected. The popup's chosen or cancelled signal comes back to onChosen or onCancelled,
 * which forget the popup, re-enable the button and emit paletteItem. m_popup is a QPointer, so it
 * becomes null on its own once the popup is deleted. While it is set, the button stays disabled
 * and OpenPopup does nothing.
 */
#include "editor/formula/widgets/tool_bar_btn.h"

#include "controls/widgets/image_strip.h"
#include "editor/formula/widgets/tool_bar_btn_ctrl.h"
#include "editor/formula/widgets/tool_bar_dlg.h"
#include "platform/classlib/dialog.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>

CToolBarBtn::CToolBarBtn(QWidget* parent)
    : QToolButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QToolButton::clicked, this, &CToolBarBtn::OpenPopup);
}

CToolBarBtn::~CToolBarBtn()
{
    // Disconnecting first means no signal the popup sends while it is being deleted reaches
    // onChosen or onCancelled of a button that is itself going away.
    if (m_popup) {
        m_popup->disconnect(this);
        delete m_popup.data();
    }
}

CToolBarDlg* CToolBarBtn::GetPopup() const
{
    return m_popup;
}

bool CToolBarBtn::SetPalette(int columns, uint32_t bitmapId, int width, uint32_t transparent)
{
    // A missing bitmap still sets the columns but leaves an empty palette, so the button falls
    // back to its default size and draws no picture.
    const std::optional<QList<QPixmap>> strip = LoadImageStrip(bitmapId, width, transparent);
    SetPalette(columns, strip.value_or(QList<QPixmap>()));
    return strip.has_value();
}

void CToolBarBtn::SetPalette(int columns, QList<QPixmap> images)
{
    m_columns = columns;
    m_images = std::move(images);
    updateGeometry();
    update();
}

int CToolBarBtn::arrowWidth() const
{
    // For example, a style that reports a scroll bar extent of 16 gives an arrow 12 pixels wide.
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) * 3 / 4;
}

QSize CToolBarBtn::sizeHint() const
{
    // 21x20 stands in for the picture when the palette is empty. A 16x15 picture with a 12-pixel
    // arrow gives 16+4+12+2 = 34 by 19.
    const QSize picture = m_images.isEmpty() ? QSize(21, 20) : m_images.first().deviceIndependentSize().toSize();
    return {picture.width() + 4 + arrowWidth() + 2, picture.height() + 4};
}

void CToolBarBtn::OpenPopup()
{
    if (m_popup)
        return;
    // Disabled, the button shows sunken and cannot be pressed again.
    setEnabled(false);
    m_popup = new CToolBarDlg(this);
    CToolBarBtnCtrl* grid = m_popup->Grid();
    // The grid keeps a pointer to this list, not a copy, so the list must not change while the
    // popup is open.
    grid->SetImages(&m_images);
    grid->SetSelection(m_currentItem);
    // The images go in before the columns, because SetColumns derives the row count from the
    // picture count. FitToImages comes after both, since it sizes the window from the cell size,
    // columns and rows.
    grid->SetColumns(m_columns);
    m_popup->FitToImages();
    connect(m_popup, &CToolBarDlg::chosen, this, &CToolBarBtn::onChosen);
    connect(m_popup, &CToolBarDlg::cancelled, this, &CToolBarBtn::onCancelled);
    m_popup->move(mapToGlobal(QPoint(0, height())));
    m_popup->show();
    // The grid takes the focus so that the arrow keys move its selection at once.
    grid->setFocus(Qt::PopupFocusReason);
}

void CToolBarBtn::onChosen()
{
    if (!m_popup)
        return;
    const int selected = m_popup->Grid()->GetSelection();
    // A cell without a picture chooses nothing.
    m_currentItem = selected < m_images.size() ? selected : -1;
    m_popup->disconnect(this);
    // Clearing the pointer at once lets the next click open a fresh popup, and the disconnect
    // keeps the closing popup from calling back.
    m_popup = nullptr; // the popup closes and deletes itself
    setEnabled(true);
    update();
    // The signal goes out last, once the button is usable again, so a handler may open the popup
    // again.
    emit paletteItem(m_currentItem, int(CDialog::ControlIdOf(this)));
}

void CToolBarBtn::onCancelled()
{
    if (!m_popup)
        return;
    m_popup->disconnect(this);
    m_popup = nullptr;
    setEnabled(true);
    update();
    emit paletteItem(-1, int(CDialog::ControlIdOf(this)));
}

void CToolBarBtn::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionButton option;
    option.initFrom(this);
    option.rect = rect();
    // Sunken while the popup is open (the button is disabled then).
    if (!isEnabled() || isDown())
        option.state |= QStyle::State_Sunken;
    else
        option.state |= QStyle::State_Raised;
    style()->drawPrimitive(QStyle::PE_PanelButtonTool, &option, &painter, this);

    const int arrow = arrowWidth();
    if (!m_images.isEmpty()) {
        // With m_showCurrent false this is always 0, so the first picture is shown whatever was
        // chosen.
        const int shown = m_showCurrent && m_currentItem >= 0 && m_currentItem < m_images.size() ? m_currentItem : 0;
        const QPixmap& picture = m_images.at(shown);
        const int y = (height() - picture.deviceIndependentSize().toSize().height()) / 2;
        // The picture sits 2 pixels from the left, centred vertically, and never above the top
        // edge.
        painter.drawPixmap(2, std::max(0, y), picture);
    }
    QStyleOption arrowOption;
    arrowOption.initFrom(this);
    // The arrow fills the right-hand strip, 1 pixel in from the edge.
    arrowOption.rect = QRect(width() - arrow - 1, 0, arrow, height());
    if (isDown())
        arrowOption.state |= QStyle::State_Sunken;
    style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrowOption, &painter, this);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(2, 2, -2, -2);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}
