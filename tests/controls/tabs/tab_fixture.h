/*
 * Supplies fixed text metrics, so strip layouts come out as exact numbers, along with a sink and a
 * notify parent that record every call they get. The sink's `allow` and the parent's `refuse` and
 * `refuseRename` decide whether a change goes through. The free helpers send synthetic mouse and
 * key events straight to a widget. TabCentre relies on the strip having laid out its tabs first.
 */
#pragma once

// Shared pieces of the tab strip tests: fixed measurements, a sink and a
// parent that count what the strip tells them.

#include "controls/tabs/tab_control.h"
#include "controls/tabs/tab_metrics.h"

#include <QList>
#include <QWidget>

#include <memory>

namespace TabTest {

// Every character 7 pixels (8 in bold), text 13 high, a 6-pixel small gap.
class FixedMetrics : public CTabMetrics
{
public:
    // Width grows with character count, for example "Cde" is 21, or 24 in bold, so bold active
    // labels measure wider.
    int TextWidth(const QString& text, const QFont& font) const override
    {
        return int(text.size()) * (font.bold() ? 8 : 7);
    }
    int TextHeight(const QFont&) const override { return 13; }
    int SmallGap() const override { return 6; }
    int TouchGap() const override { return 7; }
    int TouchItemHeight(int height) const override { return height; }
    // Every metric other than CxDrag is 17; the flat looks use it as the scroll bar height.
    int SystemMetric(System which) const override { return which == System::CxDrag ? 4 : 17; }
    int MenuImageWidth() const override { return 16; }
    int BitsPerPixel() const override { return 32; }
};

inline std::shared_ptr<CTabMetrics> Fixed()
{
    return std::make_shared<FixedMetrics>();
}

class CountingSink : public CMFCTabEventSink
{
public:
    // Records the asked value and returns `allow`; false refuses the change.
    bool OnTabChanging(int value) override
    {
        changing.append(value);
        return allow;
    }
    // Records the reported tab id, then lets the base class handle the call as usual.
    long OnTabActivated(CTabControl* control, int tabId) override
    {
        activated.append(tabId);
        return CMFCTabEventSink::OnTabActivated(control, tabId);
    }
    using CMFCTabEventSink::OnTabChanging;
    using CMFCTabEventSink::OnTabActivated;

    bool allow = true;
    QList<int> changing;
    QList<int> activated;
};

class NotifyParent : public QWidget, public CTabControlNotify
{
public:
    // Records the index and returns `refuse`; a nonzero value makes the strip keep its tab.
    long OnChangingActiveTab(CTabControl*, int index) override
    {
        changing.append(index);
        return refuse;
    }
    long OnChangeActiveTab(CTabControl*, int index) override
    {
        changed.append(index);
        return 0;
    }
    // Records each rename attempt and returns `refuseRename`; a nonzero value keeps the editor
    // open.
    long OnRenameTab(CTabControl*, int index, const QString& text) override
    {
        renames.append({index, text});
        return refuseRename;
    }

    long refuse = 0;
    long refuseRename = 0;
    QList<int> changing;
    QList<int> changed;
    QList<std::pair<int, QString>> renames;
};

} // namespace TabTest

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace TabTest {

inline void SendMouse(QWidget* widget, QEvent::Type type, QPoint point, Qt::MouseButton button = Qt::LeftButton)
{
    // A release reports no buttons held, while a press or double-click reports the given button
    // held.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(point), QPointF(widget->mapToGlobal(point)), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Sends a press and then a release at the same point.
inline void Click(QWidget* widget, QPoint point, Qt::MouseButton button = Qt::LeftButton)
{
    SendMouse(widget, QEvent::MouseButtonPress, point, button);
    SendMouse(widget, QEvent::MouseButtonRelease, point, button);
}

// Sends both the press and the release to the given widget.
inline void SendKey(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(widget, &release);
}

// The centre of a tab as the strip laid it out.
inline QPoint TabCentre(const CTabControl& control, int index)
{
    // GetTabRect's result is ignored, so callers should pass a tab that has a laid-out rectangle.
    QRect rect;
    control.GetTabRect(index, rect);
    return rect.center();
}

} // namespace TabTest
