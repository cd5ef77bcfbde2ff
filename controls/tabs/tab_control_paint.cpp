// Painting of the tab strip: the 3D looks through the style's own tab
// shapes, the others with shapes of their own, all through a back buffer.

#include "controls/tabs/tab_control.h"

#include "controls/tabs/tab_metrics.h"
#include "framework/graphics/log_font.h"
#include "framework/graphics/memory_dc.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionTab>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

// Draws one tab control onto one painter, holding both by reference, so an instance must not
// outlive either; paintEvent builds it as a temporary for a single PaintAll call.
class CTabPainter
{
public:
    CTabPainter(const CTabControl& control, QPainter& painter)
        : c(control)
        , p(painter)
    {
    }

    void PaintAll();

private:
    void PaintFrame();
    void PaintTab(int index);
    void PaintStyledTab(int index, const QRect& rect, bool active);
    QPainterPath ShapeOf(const QRect& rect) const;
    void PaintLabel(int index, QRect rect, bool active);
    QColor BackColor(int index, bool active) const;

    const CTabControl& c;
    QPainter& p;
};

// Fills the whole control first, so a control with no tabs shows only the window colour, with no
// frame.
void CTabPainter::PaintAll()
{
    const QPalette& pal = c.palette();
    p.fillRect(c.rect(), pal.window());
    if (c.GetTabCount() == 0)
        return;
    PaintFrame();
    // The clip is the tabs area widened by 1 pixel at each side and by the tab border size above
    // and below, so shapes that reach past a tab's rectangle, such as the flat trapezoid's right
    // slant, stop at the strip.
    if (!c.IsStripHidden()) {
        p.save();
        p.setClipRect(c.m_rectTabsArea.adjusted(-1, -c.m_nTabBorderSize, 1, c.m_nTabBorderSize));
        // Inactive tabs are painted from the last index down to the first, so each tab is drawn
        // over its right neighbour. The active tab is painted after all of them, so it covers both
        // neighbours.
        for (int i = c.GetTabCount() - 1; i >= 0; --i)
            if (i != c.m_iActiveTab)
                PaintTab(i);
        if (c.m_iActiveTab >= 0)
            PaintTab(c.m_iActiveTab);
        p.restore();
    }
    if (!c.m_rectTabSplitter.isEmpty()) {
        p.fillRect(c.m_rectTabSplitter, pal.button());
        p.setPen(pal.color(QPalette::Dark));
        p.drawRect(c.m_rectTabSplitter.adjusted(0, 0, -1, -1));
    }
    if (c.m_bFlat && c.m_nTabsHorzOffset > 0) {
        p.setPen(pal.color(QPalette::Dark));
        p.drawLine(c.m_rectTabsArea.topLeft(), c.m_rectTabsArea.bottomLeft());
    }
    // Resize mode 1 marks the bar with a vertical line on its left edge; any other mode uses a
    // horizontal line along its top.
    if (!c.m_rectResize.isEmpty()) {
        p.fillRect(c.m_rectResize, pal.button());
        p.setPen(pal.color(QPalette::Dark));
        if (c.m_nResizeMode == 1)
            p.drawLine(c.m_rectResize.topLeft(), c.m_rectResize.bottomLeft());
        else
            p.drawLine(c.m_rectResize.topLeft(), c.m_rectResize.topRight());
    }
}

void CTabPainter::PaintFrame()
{
    if (!c.m_bDrawFrame)
        return;
    const QPalette& pal = c.palette();
    const int border = c.GetTabBorderSize();
    // The frame grows the window area by border + 1 on the left and top and by border on the right
    // and bottom; with border 2, a window area of (10,20) 100x50 gives a frame from (7,17) to
    // (111,71).
    const QRect frame = c.m_rectWndArea.adjusted(-border - 1, -border - 1, border, border);
    // Only the non-flat looks without a flat frame use the style's tab-widget frame; the others
    // get a one-colour outline in Mid.
    if (!c.m_bFlat && !c.m_bFlatFrame) {
        QStyleOptionTabWidgetFrame option;
        option.initFrom(&c);
        option.rect = frame;
        option.shape = c.m_location == kTabLocationTop ? QTabBar::RoundedNorth : QTabBar::RoundedSouth;
        option.lineWidth = c.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &c);
        c.style()->drawPrimitive(QStyle::PE_FrameTabWidget, &option, &p, &c);
        return;
    }
    p.setPen(pal.color(QPalette::Mid));
    p.setBrush(Qt::NoBrush);
    p.drawRect(frame.adjusted(0, 0, 0, 0));
}

// The checks run in order, so the first match wins: the flat look's active colour, then the tab's
// own back colour, then a lighter window colour for the active tab, then Midlight for the
// highlighted tab, then Button. A non-flat active tab with its own colour therefore keeps that
// colour.
QColor CTabPainter::BackColor(int index, bool active) const
{
    const CMFCTabInfo& tab = c.Tab(index);
    if (c.m_bFlat && active)
        return ColorRefToQColor(c.GetActiveTabColor());
    if (tab.m_clrBack != kTabDefaultColor)
        return ColorRefToQColor(tab.m_clrBack);
    if (active)
        return c.palette().color(QPalette::Window).lighter(108);
    if (c.m_bHighLightTabs && index == c.m_iHighlighted)
        return c.palette().color(QPalette::Midlight);
    return c.palette().color(QPalette::Button);
}

QPainterPath CTabPainter::ShapeOf(const QRect& r) const
{
    // Shapes are drawn for tabs at the bottom and mirrored for tabs at the top.
    const bool top = c.m_location == kTabLocationTop;
    // rr is one past the last pixel, the tab's true right edge. edge and outer swap between top
    // and bottom placement, so one set of path commands serves both.
    const qreal l = r.left(), rr = r.right() + 1, h = r.height();
    const qreal edge = top ? r.bottom() + 1 : r.top();   // towards the window
    const qreal outer = top ? r.top() : r.bottom() + 1;  // away from it
    QPainterPath path;
    if (c.m_bFlat) {
        // A trapezoid whose slanted right side lies under the next tab.
        path.moveTo(l, edge);
        // The bottom edge runs h/2 past the right edge: with l = 0, rr = 100 and h = 20, the
        // corners are (0, edge), (110, edge), (100, outer) and (10, outer).
        path.lineTo(rr + h / 2, edge);
        path.lineTo(rr, outer);
        path.lineTo(l + h / 2, outer);
        path.closeSubpath();
    } else if (c.m_bIsNoteBook) {
        // The notebook shape slants over a full height h on the left and stands vertical on the
        // right.
        path.moveTo(l, edge);
        path.lineTo(l + h, outer);
        path.lineTo(rr, outer);
        path.lineTo(rr, edge);
        path.closeSubpath();
    } else if (c.m_bIsAngled) {
        path.moveTo(l, edge);
        path.lineTo(l + h / 2, outer);
        path.lineTo(rr - h / 2, outer);
        path.lineTo(rr, edge);
        path.closeSubpath();
    } else {
        // Rounded: half-circles at both sides.
        const qreal radius = h / 2;
        // Each side is an S of two quadratic curves, reaching the middle height at one radius in
        // and the outer line at two radii in. With h = 20 on a tab from 0 to 100, the curves cover
        // 0–20 and 80–100, and the straight outer line runs from 20 to 80.
        path.moveTo(l, edge);
        path.quadTo(l + radius, edge, l + radius, (edge + outer) / 2);
        path.quadTo(l + radius, outer, l + radius * 2, outer);
        path.lineTo(rr - radius * 2, outer);
        path.quadTo(rr - radius, outer, rr - radius, (edge + outer) / 2);
        path.quadTo(rr - radius, edge, rr, edge);
        path.closeSubpath();
    }
    return path;
}

void CTabPainter::PaintTab(int index)
{
    const CMFCTabInfo& tab = c.Tab(index);
    // Hidden tabs and tabs the layout left without a rectangle are skipped, which also leaves no
    // close button on them.
    if (!tab.m_bVisible || tab.m_rect.isEmpty())
        return;
    const bool active = index == c.m_iActiveTab;
    const QRect r = tab.m_rect;
    // The style draws only the two 3D looks; every other look is drawn here with ShapeOf, in the
    // BackColor fill and a Dark outline.
    const bool styled = c.m_nLook == TabLook::ThreeD || c.m_nLook == TabLook::ThreeDScrolled;
    if (styled) {
        PaintStyledTab(index, r, active);
    } else {
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(BackColor(index, active));
        p.setPen(c.palette().color(QPalette::Dark));
        p.drawPath(ShapeOf(r));
        if (c.m_bFlat && active) {
            // The line in the active text colour along the window side.
            p.setPen(ColorRefToQColor(c.GetActiveTabTextColor()));
            const int y = c.m_location == kTabLocationTop ? r.top() : r.bottom();
            p.drawLine(r.left() + r.height() / 2, y, r.right(), y);
        }
        p.restore();
    }
    // The label insets follow the shape flags, not the look, so they apply to styled tabs as well:
    // h on the left for a notebook, h/2 on each side for angled and rounded shapes.
    QRect content = r;
    const int h = r.height();
    if (c.m_bIsNoteBook)
        content.adjust(h, 0, 0, 0);
    else if (c.m_bIsAngled)
        content.adjust(h / 2, 0, -h / 2, 0);
    else if (c.m_bIsRounded)
        content.adjust(h / 2, 0, -h / 2, 0);
    // The label stops 1 pixel left of the close button, so long text is cut short before it
    // reaches the cross.
    if (c.m_bActiveTabCloseButton && active)
        content.setRight(c.m_rectCloseButton.left() - 1);
    PaintLabel(index, content, active);
    if (active && !c.m_rectCloseButton.isEmpty()) {
        const QRect box = c.m_rectCloseButton;
        p.save();
        // Pressed takes precedence over hot: pressed fills with Mid, hot alone fills with
        // Midlight.
        if (c.m_bCloseHot || c.m_bClosePressed)
            p.fillRect(box, c.palette().color(c.m_bClosePressed ? QPalette::Mid : QPalette::Midlight));
        p.setPen(QPen(c.palette().color(QPalette::ButtonText), 1.5));
        // The cross runs corner to corner in a box inset 3 pixels from each side of the close
        // button.
        const QRect x = box.adjusted(3, 3, -3, -3);
        p.drawLine(x.topLeft(), x.bottomRight());
        p.drawLine(x.topRight(), x.bottomLeft());
        p.restore();
    }
}

void CTabPainter::PaintStyledTab(int index, const QRect& rect, bool active)
{
    const CMFCTabInfo& tab = c.Tab(index);
    QStyleOptionTab option;
    option.initFrom(&c);
    option.rect = rect;
    option.shape = c.m_location == kTabLocationTop ? QTabBar::RoundedNorth : QTabBar::RoundedSouth;
    option.state = QStyle::State_Enabled;
    if (active)
        option.state |= QStyle::State_Selected;
    if (index == c.m_iHighlighted)
        option.state |= QStyle::State_MouseOver;
    const int first = c.GetFirstVisibleTab(0);
    const int last = c.GetLastVisibleTab();
    // With visible tabs 0 to 3, tab 0 is Beginning, tab 3 is End and tabs 1 and 2 are Middle;
    // OnlyOneTab applies when the first and last visible tab are the same.
    option.position = first == last                                  ? QStyleOptionTab::OnlyOneTab
                      : index == first                               ? QStyleOptionTab::Beginning
                      : index == last                                ? QStyleOptionTab::End
                                                                     : QStyleOptionTab::Middle;
    // A tab's own back colour reaches the style through the option's Button colour.
    if (tab.m_clrBack != kTabDefaultColor)
        option.palette.setColor(QPalette::Button, ColorRefToQColor(tab.m_clrBack));
    // Styles mirror bottom tabs about the painter's origin, as a tab bar
    // paints them from its own top edge.
    p.save();
    p.translate(0, rect.top());
    option.rect.moveTop(0);
    c.style()->drawControl(QStyle::CE_TabBarTabShape, &option, &p, &c);
    // Restoring here undoes the translation before PaintTab draws the label in control
    // coordinates.
    p.restore();
}

void CTabPainter::PaintLabel(int index, QRect rect, bool active)
{
    const CMFCTabInfo& tab = c.Tab(index);
    const int gap = c.m_metrics->SmallGap();
    // The text area loses one small gap on the left and half a gap on the right.
    rect.adjust(gap, 0, -gap / 2, 0);
    // The image first.
    if (c.HasImage(index)) {
        const QSize size = c.m_sizeImage;
        const QPoint at(rect.left(), rect.top() + (rect.height() - size.height()) / 2);
        // A tab's own icon wins over its index into the image list; the image is centred
        // vertically at the left of the text area.
        QPixmap image = !tab.m_icon.isNull() ? tab.m_icon.pixmap(size) : c.m_images[int(tab.m_uiIcon)];
        if (tab.m_bDisabled) {
            QStyleOption opt;
            opt.initFrom(&c);
            image = c.style()->generatedIconPixmap(QIcon::Disabled, image, &opt);
        }
        p.drawPixmap(at, image);
        // The text starts half a gap to the right of the image.
        rect.setLeft(at.x() + size.width() + gap / 2);
    }
    if (tab.m_bIconOnly || tab.m_strText.isEmpty())
        return;
    // Notebook and angled tabs are always bold; otherwise only the active tab is bold, and only
    // when the active-tab-bold setting is on.
    const bool bold = (c.m_bIsActiveTabBold && active) || c.m_bIsNoteBook || c.m_bIsAngled;
    p.setFont(c.TabFont(bold));
    // Each later assignment overrides the earlier ones: disabled grey beats the flat look's active
    // text colour, which beats the tab's own text colour, which beats ButtonText.
    QColor text = c.palette().color(QPalette::ButtonText);
    if (tab.m_clrText != kTabDefaultColor)
        text = ColorRefToQColor(tab.m_clrText);
    if (c.m_bFlat && active)
        text = ColorRefToQColor(c.GetActiveTabTextColor());
    if (tab.m_bDisabled)
        text = c.palette().color(QPalette::Disabled, QPalette::WindowText);
    p.setPen(text);
    // The width is clamped at 0, so a label squeezed out by the image or close button elides to
    // nothing rather than getting a negative width.
    const QString shown = p.fontMetrics().elidedText(tab.m_strText, Qt::ElideRight, std::max(0, rect.width()));
    p.drawText(rect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, shown);
}

void CTabControl::paintEvent(QPaintEvent*)
{
    QPainter target(this);
    // All painting goes through the back buffer, which covers the whole control rectangle.
    CBackBufferDC buffer(&target, rect());
    CTabPainter(*this, buffer).PaintAll();
}
