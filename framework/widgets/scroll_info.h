#pragma once

// A model of one scroll bar, written to a QScrollBar: range, page and
// position as a Windows scroll bar keeps them. The one conversion between
// the two: nMin = minimum, nPage = pageStep, nMax = maximum + pageStep - 1
// (with a page of 0 the bar's maximum is nMax), nPos = value.

#include <QPointer>

class QScrollBar;

struct SCROLLINFO
{
    int nMin = 0;
    int nMax = 0;
    unsigned nPage = 0;
    int nPos = 0;
    bool operator==(const SCROLLINFO&) const = default;
};

// Scroll codes of OnScroll.
enum ScrollCode : int {
    SB_LINEUP = 0,
    SB_LINEDOWN = 1,
    SB_PAGEUP = 2,
    SB_PAGEDOWN = 3,
    SB_THUMBPOSITION = 4,
    SB_THUMBTRACK = 5,
    SB_TOP = 6,
    SB_BOTTOM = 7,
};

class CScrollInfo
{
public:
    // Starts from a cleared model and writes it to the bar (range 0 to 0,
    // page 0, position 0).
    explicit CScrollInfo(QScrollBar* bar = nullptr);

    void Reset();
    // A page larger than maximum - minimum also puts the position back to
    // 0; a position is kept within minimum ... maximum.
    void SetRange(int minimum, int maximum, bool redraw = true);
    void SetPage(unsigned page, bool redraw = true);
    void SetPos(int position, bool redraw = true);

    // Moves the position as the scroll code says, kept within minimum ...
    // maximum - page + 1; true (with the change stored and written) when it
    // moved. Codes above SB_BOTTOM change nothing.
    bool OnScroll(int code, int thumbPosition = 0);

    const SCROLLINFO& Info() const { return m_info; }
    int GetPos() const { return m_info.nPos; }
    int GetMax() const { return m_info.nMax; }
    int GetMin() const { return m_info.nMin; }
    unsigned GetPage() const { return m_info.nPage; }
    // The last position change OnScroll made.
    int GetChange() const { return m_change; }
    QScrollBar* GetBar() const { return m_bar; }

    // The conversion, both ways.
    static SCROLLINFO Read(const QScrollBar& bar);
    static void Write(QScrollBar& bar, const SCROLLINFO& info);

private:
    void WriteBar();

    QPointer<QScrollBar> m_bar;
    SCROLLINFO m_info;
    int m_change = 0;
};
