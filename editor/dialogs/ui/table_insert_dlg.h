#pragma once

// Insert Table: the number of columns and rows and the template, whose long
// description shows under the list. Without templates the list is disabled
// and the plain table is inserted.

#include "editor/dialogs/table_templates.h"
#include "platform/classlib/dialog.h"

class QComboBox;
class QLabel;
class QSpinBox;

class CTableInsertDlg : public CDialog
{
    Q_OBJECT
public:
    static constexpr uint32_t IDD = 3663;

    CTableInsertDlg(const CTableTemplates& templates, QWidget* parent = nullptr);

    int32_t m_columns = 4;
    int32_t m_rows = 4;
    // Position among the templates; -1: no template.
    int32_t m_templateIndex = 0;

protected:
    bool OnInitDialog() override;
    bool DoDataExchange(bool saveAndValidate) override;

private:
    void OnTemplateChanged();

    const CTableTemplates& m_templates;
    QSpinBox* m_columnsEdit;
    QSpinBox* m_rowsEdit;
    QComboBox* m_templateList;
    QLabel* m_description;
};
