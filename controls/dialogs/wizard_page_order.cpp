/*
 * Keeps a wizard's page order as a vector of ids plus a current position, and derives the next and
 * previous ids and the button flags from the entries around that position. Both SetPageOrder forms
 * leave a non-empty order ending in exactly one 0, at its last entry.
 */
#include "controls/dialogs/wizard_page_order.h"

#include <algorithm>
#include <stdexcept>

void CWizardPageOrder::SetPageOrder(const std::vector<int32_t>& list, bool restart)
{
    m_order.clear();
    if (list.empty())
        return;
    // Entries after the first 0 are dropped, so {5, 6, 0, 7} becomes {5, 6, 0}.
    const auto end = std::find(list.begin(), list.end(), 0);
    m_order.assign(list.begin(), end);
    m_order.push_back(0);
    if (restart)
        m_current = 0;
}

void CWizardPageOrder::SetPageOrder(const int32_t* list, bool restart)
{
    std::vector<int32_t> copy;
    if (list) {
        for (const int32_t* entry = list; *entry != 0; ++entry)
            copy.push_back(*entry);
        copy.push_back(0);
    }
    SetPageOrder(copy, restart);
}

int32_t CWizardPageOrder::At(int position) const
{
    if (position < 0 || position >= int(m_order.size()))
        throw std::invalid_argument("page order position out of range");
    return m_order[size_t(position)];
}

void CWizardPageOrder::LockCurrentPage()
{
    if (m_order.empty())
        return;
    // At throws for a position outside the order before anything is written.
    At(m_current);
    m_order[size_t(m_current)] = -1;
}

int32_t CWizardPageOrder::NextPageId(bool* pressOk)
{
    if (pressOk)
        *pressOk = false;
    if (m_order.empty())
        return 0;
    const int32_t next = At(m_current + 1);
    if (next == 0) {
        if (pressOk)
            *pressOk = true;
        return -1;
    }
    ++m_current;
    return next;
}

int32_t CWizardPageOrder::GetPrevPageId()
{
    if (m_order.empty() || m_current == 0)
        return 0;
    if (At(m_current - 1) != 0)
        --m_current;
    return At(m_current);
}

uint32_t CWizardPageOrder::GetWizardButtons() const
{
    if (m_order.empty())
        return PSWIZB_BACK | PSWIZB_NEXT;
    const int32_t next = At(m_current + 1);
    const uint32_t forward = next != 0 ? PSWIZB_NEXT : PSWIZB_FINISH;
    if (m_current == 0)
        return forward;
    const int32_t previous = At(m_current - 1);
    // With the order {5, 6, 7, 0}, position 1 has next 7, which gives NEXT, and previous 5, which
    // adds BACK, for 3. Position 2 has next 0, giving FINISH, and previous 6, for 5. A locked -1
    // before the position withholds Back.
    if (previous == 0 || previous == -1)
        return forward;
    return PSWIZB_BACK | forward;
}

int CWizardPageOrder::FindPosition(int32_t id) const
{
    for (size_t i = 0; i < m_order.size() && m_order[i] != 0; ++i) {
        if (m_order[i] == id)
            return int(i);
    }
    return -1;
}
