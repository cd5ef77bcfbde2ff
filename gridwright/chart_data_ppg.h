#pragma once

// The Models page of the chart's property sheet: the page's own copies of
// the chart's curve entries in a combo box, the current entry's series and
// Y axis in the shared entry fields, and New, Delete, Properties and Rename.
// New, Delete and Rename mark the document modified at once; the chart takes
// the entries only when the sheet closes with OK.

#include "gridwright/model/model_info.h"
#include "gridwright/model_entry_fields.h"
#include "platform/classlib/dialog.h"

#include <memory>
#include <vector>

class IChartHost;
class QComboBox;

class CChartDataPPg : public CDialog
{
    Q_OBJECT
public:
    static constexpr uint32_t IDD = 205;
    enum ControlId : uint32_t {
        IdNew = 201, IdProperties = 202, IdDelete = 203, IdRename = 204, IdModel = 451,
    };
    static constexpr uint32_t kRenameTitleId = 102;
    static constexpr uint32_t kRenamePromptId = 103;
    using Entries = std::vector<std::shared_ptr<CModelInfo>>;

    // `host` is told of every change that marks the document modified.
    CChartDataPPg(int yAxisCount, IChartHost* host, QWidget* parent = nullptr);

    // The entries the page edits (copies the caller made); before the page shows.
    void SetEntries(Entries entries);
    const Entries& GetEntries() const { return m_entries; }
    Entries TakeEntries() { return std::move(m_entries); }
    // The index of the current entry, -1 for none.
    int CurrentEntry() const { return m_nCurrent; }

    bool OnInitDialog() override;

    void OnNew();
    void OnDelete();
    void OnProperties();
    void OnRename();

protected:
    bool DoDataExchange(bool saveAndValidate) override;

private:
    // Stores the fields into the current entry (a refused field shows its
    // message and stays as stored) and shows the entry at the index.
    void selectEntry(int index);
    void fillCombo();
    void setModified();

    Entries m_entries;
    int m_nCurrent = -1;
    int m_yAxisCount;
    IChartHost* m_host;
    QComboBox* m_combo = nullptr;
    CModelEntryFields m_fields;
};
