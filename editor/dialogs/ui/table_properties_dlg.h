#pragma once

// The table, cell and row property dialogs: each edits its attribute record
// (owned by the command) and, for the cell and the row, which elements the
// record goes to. The background picture is chosen through the browse
// function the command gives (relative to the page's folder).

#include "editor/design/table_attributes.h"
#include "platform/classlib/dialog.h"

#include <functional>

class CBrowseEdit;

// Chooses a file with the filter of the string; true with the path set.
using TableBrowseFunction = std::function<bool(QString& path, uint32_t filterId)>;

class CTablePropertiesDlg : public CDialog
{
    Q_OBJECT
public:
    static constexpr uint32_t IDD = 3664;
    CTablePropertiesDlg(CTableAttributes& attributes, TableBrowseFunction browse, QWidget* parent = nullptr);

protected:
    bool OnInitDialog() override;
    bool DoDataExchange(bool saveAndValidate) override;

private:
    CTableAttributes& m_attributes;
};

class CCellPropertiesDlg : public CDialog
{
    Q_OBJECT
public:
    static constexpr uint32_t IDD = 3665;
    CCellPropertiesDlg(CCellAttributes& attributes, TableBrowseFunction browse, QWidget* parent = nullptr);

    // 0 the cell, 1 its row, 2 its column, 3 the table.
    int m_applyTo = 0;

protected:
    bool OnInitDialog() override;
    bool DoDataExchange(bool saveAndValidate) override;

private:
    CCellAttributes& m_attributes;
};

class CRowPropertiesDlg : public CDialog
{
    Q_OBJECT
public:
    static constexpr uint32_t IDD = 3666;
    explicit CRowPropertiesDlg(CRowAttributes& attributes, QWidget* parent = nullptr);

    // 0 the row, 1 every row of the table.
    int m_applyTo = 0;

protected:
    bool OnInitDialog() override;
    bool DoDataExchange(bool saveAndValidate) override;

private:
    CRowAttributes& m_attributes;
};

// The browse edit of a property or insert dialog answers its own browse
// button with the browse function and the filter (no function: no file
// dialog at all).
void ConnectTableBrowse(CBrowseEdit* edit, const TableBrowseFunction& browse, std::function<uint32_t()> filterId);
