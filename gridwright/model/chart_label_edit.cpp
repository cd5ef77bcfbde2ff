// Labels as the user works with them: created at a point or from dropped
// text, selected, dragged, edited and deleted; the mouse, keys, context menu
// and commands of the chart's base layer.

#include "gridwright/model/chart.h"
#include "gridwright/model/chart_host.h"
#include "gridwright/model/chart_target.h"
#include "platform/resources/resource_lookup.h"

#include <algorithm>

namespace {

// The profile section and entries holding the last edited label's font; ApplyProfileLabelFont
// reads them and StoreProfileLabelFont writes them.
const QString kLabelSection = QStringLiteral("Label");
const QString kFontStyleEntry = QStringLiteral("FontStyle");
const QString kFontNameEntry = QStringLiteral("FontName");

// Turns edge coordinates into a QRect of width right - left and height bottom - top: left 10, top
// 20, right 60, bottom 35 gives QRect(10, 20, 50, 15).
QRect LabelRectToQRect(const WinApi::RECT& r)
{
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

} // namespace

// --- creating and measuring -------------------------------------------------

void CChartBase::ApplyProfileLabelFont(WinApi::LOGFONT& font) const
{
    // Without a host there is no profile, and the font keeps the values it came in with.
    if (!m_pHost)
        return;
    const QByteArray style = m_pHost->GetProfileBinary(kLabelSection, kFontStyleEntry);
    // Only a stored style of exactly kLabelFontBytes overwrites the leading bytes of the record;
    // any other length, including an empty result, leaves the record as it is.
    if (style.size() == kLabelFontBytes) {
        QByteArray record = WinApi::toBytes(font);
        record.replace(0, kLabelFontBytes, style);
        WinApi::fromBytes(record, &font);
    }
    const QString name = m_pHost->GetProfileString(kLabelSection, kFontNameEntry);
    if (!name.isEmpty())
        WinApi::setFaceName(font, name);
}

void CChartBase::StoreProfileLabelFont(const WinApi::LOGFONT& font) const
{
    if (!m_pHost)
        return;
    // The face name goes to its own entry and the first kLabelFontBytes bytes to the style entry,
    // matching what ApplyProfileLabelFont reads back.
    m_pHost->WriteProfileString(kLabelSection, kFontNameEntry, WinApi::faceName(font));
    m_pHost->WriteProfileBinary(kLabelSection, kFontStyleEntry, WinApi::toBytes(font).left(kLabelFontBytes));
}

void CChartBase::MeasureLabel(CLabel& label) const
{
    // The measure uses a target that carries only the chart's resolution and no device, so the
    // size follows m_nResX and m_nResY.
    CChartTarget screen;
    screen.dpiX = m_nResX;
    screen.dpiY = m_nResY;
    const QSize size = label.Measure(screen, nullptr);
    // The anchor (left, bottom) stays fixed while right and top are derived: a 50 x 15 text at
    // left 10, bottom 35 gives right 60, top 20.
    label.m_rect.right = label.m_rect.left + size.width();
    label.m_rect.top = label.m_rect.bottom - size.height();
}

CLabel* CChartBase::CreateLabel(int x, int y, const QString& text, bool drawNow)
{
    auto label = std::make_shared<CLabel>();
    // The profile font is applied before measuring, so the rectangle fits the font the label is
    // drawn in.
    ApplyProfileLabelFont(label->m_font);

    const WinApi::RECT& client = m_rcClient;
    // An x past the right edge becomes right - 10, and one left of the client becomes left + 10;
    // with a client of 0..400, x 450 gives 390. A y below the client goes onto the bottom edge
    // itself and one above it to top + 10.
    if (x > client.right)
        x = client.right - 10;
    else if (x < client.left)
        x = client.left + 10;
    if (y > client.bottom)
        y = client.bottom;
    else if (y < client.top)
        y = client.top + 10;

    label->m_strText = text;
    // Empty text falls back to the string resource, then to a literal when that is empty too, so
    // every created label has text.
    if (label->m_strText.isEmpty())
        label->m_strText = Resources::ResourceLookup::current().text(kDefaultLabelTextId);
    if (label->m_strText.isEmpty())
        label->m_strText = QStringLiteral("Text");
    label->m_rect.left = x;
    label->m_rect.bottom = y;
    MeasureLabel(*label);

    // The label is appended before UpdateRelativePosition, which takes its fractions from the
    // current plot rectangle.
    m_labels.push_back(label);
    UpdateRelativePosition(*label);
    if (drawNow && m_pHost)
        m_pHost->Invalidate(LabelRectToQRect(label->m_rect));
    // The raw pointer stays valid while m_labels holds the shared pointer; RemoveLabel drops that
    // shared pointer.
    return label.get();
}

// --- selection --------------------------------------------------------------

CLabel* CChart::FindLabel(int x, int y)
{
    // Labels are searched in list order and the first one containing the point wins; right and
    // bottom edges are excluded. A hit becomes the selection and m_rcSelected keeps its rectangle;
    // a miss clears the selection.
    for (const auto& label : m_labels) {
        const WinApi::RECT& r = label->m_rect;
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) {
            m_selectedLabel = label;
            m_rcSelected = r;
            return label.get();
        }
    }
    m_selectedLabel.reset();
    return nullptr;
}

void CChart::RemoveLabel(const CLabel* label)
{
    // The selection is cleared before erasing, so it does not keep pointing at the removed label.
    if (GetSelectedLabel() == label)
        m_selectedLabel.reset();
    // Erases every entry holding that pointer; a pointer that is not in the list changes nothing.
    std::erase_if(m_labels, [label](const std::shared_ptr<CLabel>& l) { return l.get() == label; });
}

// --- mouse and keys ---------------------------------------------------------

QPoint CChart::confinePoint(const QPoint& point) const
{
    // A null confine rectangle means the pointer is not confined.
    if (m_rcConfine.isNull())
        return point;
    return QPoint(std::clamp(point.x(), m_rcConfine.left(), m_rcConfine.right()),
                  std::clamp(point.y(), m_rcConfine.top(), m_rcConfine.bottom()));
}

void CChart::OnLButtonDown(const QPoint& point)
{
    // A press on a label starts dragging only a focus rectangle; the label itself moves on button
    // up.
    const QPoint p = confinePoint(point);
    m_ptPointer = p;
    if (CLabel* label = FindLabel(p.x(), p.y())) {
        m_bLabelDrag = true;
        m_rcFocus = LabelRectToQRect(label->m_rect);
        m_ptLast = p;
        const WinApi::RECT& c = m_rcClient;
        // While the label is dragged, the pointer is confined to the client's inclusive pixels, so
        // the focus rectangle's movement stays within the client.
        setConfine(QRect(QPoint(c.left, c.top), QPoint(c.right - 1, c.bottom - 1)));
        if (m_pHost) {
            m_pHost->SetCapture(true);
            m_pHost->Invalidate(m_rcFocus);
        }
        return;
    }
    // A press on empty space may drag the whole chart out, when m_bDragOut is set.
    if (m_bDragOut && m_pHost)
        m_pHost->StartChartDrag();
}

void CChart::OnMouseMove(const QPoint& point)
{
    const QPoint p = confinePoint(point);
    m_ptPointer = p;
    if (!m_bLabelDrag || p == m_ptLast)
        return;
    // The old and new focus rectangles are both repainted, each enlarged by one pixel to the right
    // and bottom.
    if (m_pHost)
        m_pHost->Invalidate(m_rcFocus.adjusted(0, 0, 1, 1));
    // The focus rectangle moves by the pointer's change since the last move: going from (100,50)
    // to (104,48) shifts it 4 right and 2 up.
    m_rcFocus.translate(p - m_ptLast);
    m_ptLast = p;
    if (m_pHost)
        m_pHost->Invalidate(m_rcFocus.adjusted(0, 0, 1, 1));
}

void CChart::OnLButtonUp(const QPoint& point)
{
    m_ptPointer = confinePoint(point);
    if (!m_bLabelDrag)
        return;
    m_bLabelDrag = false;
    freeConfine();
    CLabel* label = GetSelectedLabel();
    if (m_pHost)
        m_pHost->Invalidate(m_rcFocus.adjusted(0, 0, 1, 1));
    // Only a focus rectangle that ended somewhere else moves the label. Its rectangle is copied
    // from the focus rectangle, its relative position is recomputed and the document is marked
    // modified. A release at the starting place changes nothing.
    if (label && m_rcFocus != LabelRectToQRect(label->m_rect)) {
        if (m_pHost)
            m_pHost->Invalidate(LabelRectToQRect(label->m_rect));
        label->m_rect = WinApi::RECT{m_rcFocus.left(), m_rcFocus.top(), m_rcFocus.left() + m_rcFocus.width(),
                                     m_rcFocus.top() + m_rcFocus.height()};
        m_rcSelected = label->m_rect;
        UpdateRelativePosition(*label);
        if (m_pHost) {
            m_pHost->Invalidate(m_rcFocus);
            m_pHost->SetModified();
        }
    }
    // Capture is released whether or not the label moved.
    if (m_pHost)
        m_pHost->SetCapture(false);
}

void CChart::OnLButtonDblClk(const QPoint& point)
{
    // A double click takes the point unconfined and opens the properties only when it lands on a
    // label.
    m_ptPointer = point;
    if (FindLabel(point.x(), point.y()))
        OnLabelProperties();
}

bool CChart::OnKeyDown(int, bool)
{
    return false;
}

bool CChart::OnKeyUp(int)
{
    return false;
}

void CChart::OnContextMenu(const QPoint& point)
{
    // No context menu is shown while a label is being dragged.
    if (m_bLabelDrag)
        return;
    m_ptPointer = point;
    int area = -1;
    // The hit result picks an index into m_menuIds; any other result, or a menu id of 0, shows
    // nothing.
    switch (HitTest(point.x(), point.y())) {
    case HitXAxis: area = XAxisArea; break;
    case HitYAxis: area = YAxisArea; break;
    case HitPlot: area = PlotArea; break;
    case HitLabel: area = LabelArea; break;
    default: break;
    }
    if (area >= 0 && m_menuIds[size_t(area)] != 0 && m_pHost)
        m_pHost->ShowContextMenu(m_menuIds[size_t(area)], point);
}

// --- commands ---------------------------------------------------------------

void CChart::OnAddLabel()
{
    // The label goes where the pointer was last seen, for example where the context menu was
    // opened.
    CreateLabel(m_ptPointer.x(), m_ptPointer.y(), QString(), true);
    if (m_pHost)
        m_pHost->SetModified();
}

void CChart::OnDeleteLabel()
{
    CLabel* label = GetSelectedLabel();
    if (!label) {
        // Only the place the last selection stood is repainted.
        if (m_pHost)
            m_pHost->Invalidate(LabelRectToQRect(m_rcSelected));
        return;
    }
    // The rectangle is copied before RemoveLabel, because erasing the shared pointer may destroy
    // the label.
    const QRect rect = LabelRectToQRect(label->m_rect);
    RemoveLabel(label);
    if (m_pHost) {
        m_pHost->Invalidate(rect);
        m_pHost->SetModified();
    }
}

void CChart::OnLabelProperties()
{
    CLabel* label = GetSelectedLabel();
    if (!label || !m_pHost)
        return;
    // The sheet edits a copy, so a cancelled dialog leaves the label untouched. Only the text, the
    // colours, the fill flag and the font are taken back, never the rectangle.
    CLabel edited;
    edited.m_bFill = label->m_bFill;
    edited.m_background = label->m_background;
    edited.m_textColor = label->m_textColor;
    edited.m_font = label->m_font;
    edited.m_strText = label->m_strText;
    edited.m_rect = label->m_rect;
    if (!m_pHost->EditLabel(edited))
        return;
    const QRect oldRect = LabelRectToQRect(label->m_rect);
    label->m_strText = edited.m_strText;
    label->m_textColor = edited.m_textColor;
    label->m_background = edited.m_background;
    label->m_bFill = edited.m_bFill;
    label->m_font = edited.m_font;
    // The label is remeasured from its unchanged anchor, and its font is stored as the profile
    // default for new labels.
    MeasureLabel(*label);
    StoreProfileLabelFont(label->m_font);
    // Clearing the text deletes the label: OnDeleteLabel removes the label, which is still
    // selected, and marks the document modified.
    if (label->m_strText.isEmpty()) {
        m_pHost->Invalidate(oldRect);
        OnDeleteLabel();
        return;
    }
    m_rcSelected = label->m_rect;
    m_pHost->Invalidate(oldRect);
    m_pHost->Invalidate(LabelRectToQRect(label->m_rect));
    m_pHost->SetModified();
}

void CChart::OnDropText(const QPoint& point, const QString& text)
{
    // CreateLabel always returns a label, so no null check is needed; drawNow is false so the
    // repaint comes only after the fill flag is set.
    CLabel* label = CreateLabel(point.x(), point.y(), text, false);
    label->m_bFill = 1;
    if (m_pHost) {
        m_pHost->Invalidate(LabelRectToQRect(label->m_rect));
        m_pHost->SetModified();
    }
}

// Returns true only for the three label commands handled here, leaving other ids to the caller.
bool CChart::OnCommand(int id)
{
    switch (id) {
    case IdAddLabel: OnAddLabel(); return true;
    case IdDeleteLabel: OnDeleteLabel(); return true;
    case IdLabelProperties: OnLabelProperties(); return true;
    default: return false;
    }
}

std::optional<CChart::CommandState> CChart::GetCommandState(int id) const
{
    // Without a host, commands count as enabled.
    const bool enabled = !m_pHost || m_pHost->IsWindowEnabled();
    switch (id) {
    case IdAddLabel: return CommandState{enabled, false};
    case IdDeleteLabel:
    // Delete and Properties are enabled only while a label is selected.
    case IdLabelProperties: return CommandState{enabled && GetSelectedLabel() != nullptr, false};
    default: return std::nullopt;
    }
}
