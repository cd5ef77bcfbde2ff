#pragma once

// The page order of a wizard: page ids in the order the user walks them,
// ended by 0. An entry -1 stands for a page that may not be returned to (one
// left after LockCurrentPage) or for pages not yet decided (a placeholder a
// page replaces before the walk reaches it); it is never shown. Back, Next
// and Finish follow from the current position in this order, never from
// the order in which the pages were added.

#include <cstdint>
#include <initializer_list>
#include <vector>

// Button flags.
inline constexpr uint32_t PSWIZB_BACK = 1;
inline constexpr uint32_t PSWIZB_NEXT = 2;
inline constexpr uint32_t PSWIZB_FINISH = 4;

class CWizardPageOrder
{
public:
    // Replaces the order by the list up to and including its 0 (a list
    // without 0 gets one). With restart the position goes back to 0;
    // otherwise it stays, so a page that replaces the order while it is
    // shown passes a list in which it stands at the same position. An empty
    // list leaves an empty order.
    void SetPageOrder(const std::vector<int32_t>& list, bool restart);
    void SetPageOrder(std::initializer_list<int32_t> list, bool restart)
    {
        SetPageOrder(std::vector<int32_t>(list), restart);
    }
    // The order from a zero-terminated array; null leaves an empty order.
    void SetPageOrder(const int32_t* list, bool restart);

    // The entry at the position becomes -1.
    void LockCurrentPage();

    // The entry after the position. When it is 0 the wizard is to close
    // as accepted: `*pressOk` becomes true and the result is -1. Otherwise
    // the position moves on and the entry is the result. 0 for an empty order.
    int32_t NextPageId(bool* pressOk);
    // 0 for an empty order or at position 0; otherwise steps back unless
    // the entry before is 0, and gives the entry at the position.
    int32_t GetPrevPageId();
    // The buttons for the position.
    uint32_t GetWizardButtons() const;

    // The first position holding the id, scanning up to the terminator; -1 when none.
    int FindPosition(int32_t id) const;

    bool IsEmpty() const { return m_order.empty(); }
    int GetCurrentIndex() const { return m_current; }
    void SetCurrentIndex(int index) { m_current = index; }
    const std::vector<int32_t>& GetOrder() const { return m_order; }
    // The entry at a position; outside the order std::invalid_argument.
    int32_t At(int position) const;

private:
    std::vector<int32_t> m_order;
    int m_current = 0;
};
