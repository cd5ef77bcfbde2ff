#pragma once

// The Material dialog (3518): the material list of a question ("material"
// with one "item" per row: ident, name, count) edited in a grid, with named
// lists kept in the database ("/questestinterop/matcol/material", "desc"
// the name) to load into the grid, save from it or delete. A list whose
// name begins with "+" is stored with "add" "1" and is appended behind the
// rows already in the grid when loaded; any other list replaces them.

#include "framework/xml/xml_dom.h"
#include "platform/classlib/cmd_target.h"
#include "platform/classlib/dialog.h"

class CDatabaseQA;
class CExpandableGrid;
class CButtonGroup;
class QComboBox;

class CMaterialDlg : public CDialog, public CCmdTarget
{
    Q_OBJECT
public:
    static constexpr uint32_t kDialog = 3518;
    static constexpr uint32_t kListCombo = 451;
    static constexpr uint32_t kButtons = 601;
    static constexpr uint32_t kGrid = 401;
    static constexpr uint32_t kSaveList = 201;
    static constexpr uint32_t kDeleteList = 202;
    // Grid columns.
    static constexpr int kIdentColumn = 1;
    static constexpr int kNameColumn = 2;
    static constexpr int kCountColumn = 3;

    // The question's item element; the database holds the named lists and
    // is marked modified when they change.
    CMaterialDlg(CDatabaseQA& database, const XmlNode& element, QWidget* parent = nullptr);

    CExpandableGrid* GetGrid() const { return m_grid; }
    QComboBox* GetListCombo() const { return m_lists; }

    // The combo's entry (0 "<custom>") loaded into the grid.
    void LoadList(int index);
    // Save (201): asks for the name and stores the grid as a named list.
    void OnSaveList();
    // Delete (202): removes the selected named list.
    void OnDeleteList();

    bool OnInitDialog() override;

protected:
    bool DoDataExchange(bool saveAndValidate) override;

private:
    // Writes the "item" children into the grid: replacing its rows, or into
    // the free rows (all three cells empty) from the top, the grid growing
    // when it has none left.
    void WriteItems(const XmlNode& list, bool append);
    // One "item" per grid row with any cell filled, in row order.
    void ReadItems(const XmlNode& list);
    XmlNode NamedList(int index) const;
    bool RowIsFree(int row) const;

    CDatabaseQA& m_database;
    XmlNode m_element;
    QComboBox* m_lists = nullptr;
    CButtonGroup* m_buttons = nullptr;
    CExpandableGrid* m_grid = nullptr;
};
