#pragma once

// One tab of a CTabControl, and the record that loading a tab strip gives
// back for each stored tab.

#include "platform/archive/windows_records.h"

#include <QIcon>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <cstdint>

// -1 as a colour: the default colour.
inline constexpr WinApi::COLORREF kTabDefaultColor = WinApi::COLORREF(-1);

class CMFCTabInfo
{
public:
    CMFCTabInfo(const QString& label, uint32_t image, QWidget* window, int tabId, bool detachable);
    virtual ~CMFCTabInfo() = default;

    QString m_strText;
    uint32_t m_uiIcon = uint32_t(-1); // index into the image list; -1 = none
    QIcon m_icon;                     // private copy set by SetTabIcon
    qint64 m_iconKey = 0;             // the icon's cache key, 0 = none
    QRect m_rect;                     // empty while the tab is not shown
    QRect m_rectTip;                  // where the tab's tooltip applies; empty = none
    QPointer<QWidget> m_pWnd;
    int m_nFullWidth = 0;
    int m_iTabID = 0;
    WinApi::COLORREF m_clrText = kTabDefaultColor;
    WinApi::COLORREF m_clrBack = kTabDefaultColor;
    bool m_bVisible = true;
    bool m_bIsHitTestable = true;
    bool m_bIsListView = false;
    bool m_bIconOnly = false;
    bool m_bAlwaysShowToolTip = false;
    bool m_bIsDetachable = false;
    bool m_bDisabled = false;     // drawn grey; the mouse, keys and the menu skip it
    bool m_bAutoColor = false;    // the back colour came from the automatic table
};

// What loading a tab strip reads back for one tab.
struct CMFCRestoredTabInfo
{
    QString m_strText;
    bool m_bVisible = true;
    int m_nControlBarID = 0;
    bool m_bDetachable = false;
    WinApi::COLORREF m_clrText = kTabDefaultColor;
    WinApi::COLORREF m_clrBack = kTabDefaultColor;
    int m_nImage = -1;
};

// The control id a window carries as its object name "id<number>" (the
// dialog convention); 0 when it has none.
int GetWindowControlId(const QWidget* window);
void SetWindowControlId(QWidget* window, int id);
