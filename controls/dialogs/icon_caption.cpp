/*
 * Paints the whole caption in place of the QLabel's own drawing: the border band, a flat or
 * horizontal gradient fill, an optional raised frame, single-line text, then the icon, with each
 * layer drawn over the ones before it. TextRect and IconRect both start from the client rectangle
 * inset by 2 pixels and from the style's small icon size. The frame colours are read again from
 * the application palette whenever the palette changes. The text and gradient colours change only
 * when the owner sets them.
 */
#include "controls/dialogs/icon_caption.h"

#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QLinearGradient>
#include <QPainter>
#include <QStyle>

CIconCaption::CIconCaption(QWidget* parent)
    : QLabel(parent)
    , m_ownFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont))
{
    // Only the three frame colours come from the palette. The face and both gradient ends start as
    // the widget's button colour, so the default fill is flat.
    readSystemColours();
    m_crFace = palette().color(QPalette::Button);
    m_crGradientLeft = m_crFace;
    m_crGradientRight = m_crFace;
    m_crText = Qt::black;
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CIconCaption::readSystemColours()
{
    const QPalette system = QApplication::palette(this);
    m_crHighlight = system.color(QPalette::Light);
    m_crShadow = system.color(QPalette::Dark);
    m_crBorder = system.color(QPalette::Button);
}

int CIconCaption::SmallIconSize() const
{
    return style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
}

QRect CIconCaption::TextRect() const
{
    QRect text = rect().adjusted(2, 2, -2, -2);
    // With the icon at the right, or with no icon, the text starts 8 pixels in. With a left icon
    // of size 16, the text starts at 2 + 16 + 16 = 34.
    if (m_bIconAtRight || m_icon.isNull())
        text.setLeft(text.left() + 8);
    else
        text.setLeft(text.left() + SmallIconSize() + 16);
    return text;
}

QRect CIconCaption::IconRect() const
{
    if (m_icon.isNull())
        return {};
    const int size = SmallIconSize();
    const QRect inner = rect().adjusted(2, 2, -2, -2);
    // At the right, the icon's left edge sits 21 pixels before the inner right edge; at the left,
    // it takes the same 8-pixel indent that TextRect uses for text.
    const int x = m_bIconAtRight ? inner.x() + inner.width() - 21 : inner.x() + 8;
    const int y = 2 + (inner.height() - size) / 2;
    return QRect(x, y, size, size);
}

void CIconCaption::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QRect background = rect();
    if (m_nBorderWidth > 0) {
        painter.fillRect(rect(), m_crBorder);
        background = rect().adjusted(m_nBorderWidth, m_nBorderWidth, -m_nBorderWidth, -m_nBorderWidth);
    }
    // When both gradient ends are equal, the background is filled flat and no gradient is built.
    if (m_crGradientLeft == m_crGradientRight) {
        painter.fillRect(background, m_crGradientLeft);
    } else {
        QLinearGradient gradient(background.left(), 0, background.left() + background.width(), 0);
        gradient.setColorAt(0, m_crGradientLeft);
        gradient.setColorAt(1, m_crGradientRight);
        painter.fillRect(background, gradient);
    }
    if (m_bRaisedFrame) {
        const QRect r = rect();
        painter.setPen(m_crHighlight);
        painter.drawLine(r.left(), r.top(), r.right(), r.top());
        painter.drawLine(r.left(), r.top(), r.left(), r.bottom());
        painter.setPen(m_crShadow);
        painter.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        painter.drawLine(r.right(), r.top(), r.right(), r.bottom());
    }
    painter.setFont(m_pFont ? *m_pFont : m_ownFont);
    painter.setPen(m_crText);
    painter.drawText(TextRect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
    if (!m_icon.isNull()) {
        const QRect iconRect = IconRect();
        m_icon.paint(&painter, iconRect);
    }
}

bool CIconCaption::event(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) {
        readSystemColours();
        update();
    }
    return QLabel::event(event);
}
