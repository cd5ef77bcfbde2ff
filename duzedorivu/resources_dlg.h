#pragma once

// The Resources dialog (3519): the files a question needs ("resources" with
// one "item" per file), one per grid row. A file inside the database folder
// is kept relative to it ("img\a.png"), any other as entered.

#include "controls/grid/grid_notifier.h"
#include "framework/xml/xml_dom.h"
#include "platform/classlib/dialog.h"

class CExpandableGrid;

class CResourcesDlg : public CDialog, public IGridNotifier
{
    Q_OBJECT
public:
    static constexpr uint32_t kDialog = 3519;
    static constexpr uint32_t kGrid = 401;
    static constexpr int kFileColumn = 0;

    // The question's item element and the database folder (may be empty).
    CResourcesDlg(const XmlNode& element, const QString& databaseFolder, QWidget* parent = nullptr);

    CExpandableGrid* GetGrid() const { return m_grid; }

    // A typed or chosen file: relative to the database folder when it lies
    // inside it; always accepted.
    bool ValidateCellText(int row, int col, QString& text) override;

    bool OnInitDialog() override;

protected:
    bool DoDataExchange(bool saveAndValidate) override;

private:
    XmlNode m_element;
    QString m_folder;
    CExpandableGrid* m_grid = nullptr;
};
