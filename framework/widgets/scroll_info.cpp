/*
 * Keeps a Windows-style scroll model in m_info and copies it to an optional QScrollBar after each
 * change through WriteBar. Read and Write are the only places the two forms are converted. The bar
 * is held by QPointer, so once it is destroyed it simply stops being written.
 */
#include "framework/widgets/scroll_info.h"

#include <QScrollBar>

#include <algorithm>
#include <limits>

CScrollInfo::CScrollInfo(QScrollBar* bar)
    : m_bar(bar)
{
    Reset();
}

SCROLLINFO CScrollInfo::Read(const QScrollBar& bar)
{
    SCROLLINFO info;
    info.nMin = bar.minimum();
    info.nPage = unsigned(std::max(0, bar.pageStep()));
    // Example: minimum 0, maximum 90 and page 10 read back as nMax 99. A page of 0 counts as 1
    // here, so nMax stays at the maximum.
    info.nMax = bar.maximum() + std::max(1, bar.pageStep()) - 1;
    info.nPos = bar.value();
    return info;
}

void CScrollInfo::Write(QScrollBar& bar, const SCROLLINFO& info)
{
    // Pages above the int range are capped first. The maximum never drops below nMin, so a page
    // larger than the range leaves Qt an empty range.
    const int page = int(std::min<unsigned>(info.nPage, unsigned(std::numeric_limits<int>::max())));
    const int maximum = std::max(info.nMin, info.nMax - std::max(1, page) + 1);
    bar.setRange(info.nMin, maximum);
    bar.setPageStep(page);
    bar.setValue(std::clamp(info.nPos, info.nMin, maximum));
}

void CScrollInfo::WriteBar()
{
    if (m_bar)
        Write(*m_bar, m_info);
}

void CScrollInfo::Reset()
{
    m_change = 0;
    m_info = {};
    WriteBar();
}

void CScrollInfo::SetRange(int minimum, int maximum, bool)
{
    m_info.nMin = minimum;
    m_info.nMax = maximum;
    // std::max keeps clamp's upper bound from falling below its lower one.
    m_info.nPos = std::clamp(m_info.nPos, minimum, std::max(minimum, maximum));
    if (qint64(m_info.nPage) > qint64(maximum) - minimum)
        m_info.nPos = 0;
    WriteBar();
}

void CScrollInfo::SetPage(unsigned page, bool)
{
    m_info.nPage = page;
    if (qint64(page) > qint64(m_info.nMax) - m_info.nMin)
        m_info.nPos = 0;
    WriteBar();
}

void CScrollInfo::SetPos(int position, bool)
{
    m_info.nPos = std::clamp(position, m_info.nMin, std::max(m_info.nMin, m_info.nMax));
    WriteBar();
}

bool CScrollInfo::OnScroll(int code, int thumbPosition)
{
    // qint64 keeps a page step or a large thumb position from overflowing int before clamping.
    const qint64 page = m_info.nPage;
    qint64 position = m_info.nPos;
    switch (code) {
    case SB_LINEUP: position -= 1; break;
    case SB_LINEDOWN: position += 1; break;
    case SB_PAGEUP: position -= page; break;
    case SB_PAGEDOWN: position += page; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: position = thumbPosition; break;
    case SB_TOP: position = m_info.nMin; break;
    case SB_BOTTOM:
        position = qint64(m_info.nMax) - page + 1;
        if (position < 0)
            position = m_info.nMax;
        break;
    default: return false;
    }
    // Example: range 0 to 99 with page 10 stops at 90, the last position at which a full page
    // still shows.
    const qint64 last = std::max<qint64>(m_info.nMin, qint64(m_info.nMax) - page + 1);
    position = std::clamp<qint64>(position, m_info.nMin, last);
    if (position == m_info.nPos)
        return false;
    m_change = int(position - m_info.nPos);
    m_info.nPos = int(position);
    WriteBar();
    return true;
}
