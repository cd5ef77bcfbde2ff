#pragma once

// The configuration's database connections: a list of names, the selected
// connection's initialisation string and whether it holds the user data
// only. New asks for a data source, tests it by opening it, and adds it as
// "New Connection". The dialog edits a copy; the caller takes it on OK.

#include "model/config/tessaly_config.h"
#include "platform/classlib/dialog.h"

#include <vector>

class QCheckBox;
class QLineEdit;
class QListWidget;

class CConnectionDlg : public CDialog
{
    Q_OBJECT
public:
    static constexpr uint32_t IDD = 22;
    explicit CConnectionDlg(QWidget* parent = nullptr);
    ~CConnectionDlg() override;

    std::vector<CConnection> m_connections;
    // The current connection; -1 for none.
    qsizetype m_nCurrent = -1;

    bool OnInitDialog() override;

    // The buttons, callable from tests.
    void OnSelectionChanged();
    void OnNew();
    void OnDelete();
    void OnRename();

protected:
    bool DoDataExchange(bool saveAndValidate) override;

private:
    void fillList();
    void select(qsizetype index);

    QListWidget* m_list;
    QLineEdit* m_text;
    QCheckBox* m_userData;
    bool m_filling = false;
};
