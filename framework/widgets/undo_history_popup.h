#pragma once

// The drop-down of an undo or redo button: the steps that can be undone (or
// redone), newest first, in a list of six rows over a status line. Moving
// the mouse down the list selects the first N steps; a click or Enter takes
// them, Esc or a click outside the list cancels. TrackPopup runs it modally
// and returns N, 0 when cancelled.
//
// The status line is string S for one step and S + 1 (with "%d") for more:
// 8619/8620 for undo, 8621/8622 for redo.

#include "framework/widgets/scroll_info.h"

#include <QPointer>
#include <QScrollBar>
#include <QStringList>
#include <QWidget>

#include <cstdint>

class QEventLoop;
class CUndoHistoryPopup;

inline constexpr uint32_t IDS_UNDO_ONE = 8619;
inline constexpr uint32_t IDS_REDO_ONE = 8621;

class CUndoHistoryList : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kRows = 6;

    CUndoHistoryList(CUndoHistoryPopup* popup, const QStringList& names, int rowHeight);

    // The last row of the selection (0: only the newest step).
    int GetHotRow() const { return m_hotRow; }
    int GetFirstVisible() const { return m_first; }
    QScrollBar* GetScrollBar() const { return m_bar; }
    int GetRowHeight() const { return m_rowHeight; }
    // Moves as the scroll code says (SB_LINEUP ... SB_BOTTOM).
    void Scroll(int code, int thumb = 0);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    CUndoHistoryPopup* m_popup;
    QStringList m_names;
    int m_rowHeight;
    int m_hotRow = 0;
    int m_first = 0;
    bool m_pressed = false;
    QScrollBar* m_bar = nullptr;
    CScrollInfo m_scroll;
};

class CUndoHistoryPopup : public QWidget
{
    Q_OBJECT
public:
    CUndoHistoryPopup();
    ~CUndoHistoryPopup() override;

    void SetItems(const QStringList& names) { m_names = names; }
    const QStringList& GetItems() const { return m_names; }

    // Shows the popup with its top-left corner at the screen point (moved
    // left to stay inside the work area), runs it and returns the number of
    // steps taken, 0 when cancelled. Without steps it shows nothing and
    // returns 0.
    int TrackPopup(QPoint screenPoint, QWidget* parent, uint32_t statusFormatId);

    // While running: the list, and the end of the run.
    CUndoHistoryList* GetList() const { return m_list; }
    void EndPopup(bool accept);
    // The status line for the selection.
    QString StatusText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QStringList m_names;
    uint32_t m_statusId = 0;
    int m_listWidth = 0;
    int m_listHeight = 0;
    int m_statusHeight = 0;
    QPointer<CUndoHistoryList> m_list;
    QEventLoop* m_loop = nullptr;
    bool m_result = false;
};
