#pragma once

// Setup's wizard sheet: the shared wizard with a caption string, an Info
// button that shows the About box, and the page-order edits Setup's pages
// make (remove a page, set an entry, jump to a page). Cancel and closing the
// window ask the page shown first.

#include "controls/dialogs/wizard.h"

class QPushButton;

class CMyPropertySheet : public CWizardSheet
{
    Q_OBJECT
public:
    explicit CMyPropertySheet(uint32_t captionId, QWidget* parent = nullptr);

    // Takes every entry of the id out of the order.
    void RemovePageFromOrder(int32_t id);
    void SetOrderEntry(int position, int32_t id);
    // Moves the position to the id's entry (to the end of the order when it
    // has none) and shows that page.
    void JumpToPage(int32_t id);
    // The page shown first.
    void SetStartPage(int32_t id) { m_startPage = id; }

    QPushButton* GetInfoButton() const { return m_info; }

    bool OnInitDialog() override;
    void OnCancel() override;

private:
    int32_t m_startPage = 0;
    QPushButton* m_info;
};
