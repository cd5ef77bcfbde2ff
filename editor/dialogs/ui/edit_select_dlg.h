#pragma once

// The list box dialog: a SELECT's id, name, size, locked and multiple state,
// and its options in a grid (text, value, selected), one row per option and
// five empty rows for new ones. OK takes every row whose text is not empty.

#include "editor/dialogs/select_element_data.h"
#include "platform/classlib/dialog.h"

class CGridControl;

class CEditSelectDlg : public CDialog
{
    Q_OBJECT
public:
    static constexpr uint32_t IDD = 3638;

    explicit CEditSelectDlg(CSelectElementData& data, QWidget* parent = nullptr);

    CGridControl* Grid() const { return m_grid; }

protected:
    bool OnInitDialog() override;
    bool DoDataExchange(bool saveAndValidate) override;

private:
    CSelectElementData& m_data;
    CGridControl* m_grid = nullptr;
};
