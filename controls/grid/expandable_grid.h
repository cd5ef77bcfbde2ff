#pragma once

// A grid control that grows: whenever a form needs another row and when
// text is pasted past its last row, new rows go at the end, numbered in the
// heading column when the grid has one. Pasting can be turned off (drops of
// text then do nothing either).

#include "controls/grid/grid_view.h"

class CExpandableGrid : public CGridControl
{
    Q_OBJECT
public:
    using CGridControl::CGridControl;

    // Appends `count` rows, each headed with its row number.
    bool ExpandRows(int count) override;

    // New rows take the cell classes, the read-only marks and the choices of
    // the last row (off: plain text cells).
    void SetNewRowsLikeLast(bool like) { m_likeLast = like; }

    void SetAllowPaste(bool allow) { m_allowPaste = allow; }
    bool GetAllowPaste() const { return m_allowPaste; }
    void OnEditPaste() override;
    bool PasteText(int row, int col, const QMimeData& data) override;

private:
    bool m_allowPaste = true;
    bool m_likeLast = false;
};
