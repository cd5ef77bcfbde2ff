#pragma once

// The Desktop Sharing page: one set of desktop-sharing server settings per
// user group, kept in the configuration file under "Config/RDP". A set
// named "<<Common>>" stands for every group without its own.

#include "classwarden/core/settings_pages.h"
#include "classwarden/form_view_wc.h"

#include <vector>

class CViewRdp : public CFormViewWC
{
    Q_OBJECT
public:
    static constexpr uint32_t IDD = 23;
    explicit CViewRdp(QWidget* parent = nullptr);
    ~CViewRdp() override;

    void OnUpdate(CView* sender, long hint, CObject* hintObject) override;
    bool UpdateData(bool saveAndValidate = true) override;

    // The records in the order of the group box; the current one's index.
    const std::vector<CRdpRecord>& GetRecords() const { return m_records; }
    int GetCurrent() const { return m_current; }

    void OnSelectGroup(int index);
    void OnNew();
    void OnDelete();

protected:
    void AddPageLayout(Layout::Pane& root) override;

private:
    void rebuild();
    // The controls into the current record; false (message shown) when a
    // number is out of range.
    bool storeControls();
    void showCurrent();
    void setModified();

    std::vector<CRdpRecord> m_records;
    int m_current = -1;
    bool m_loading = false;
};
