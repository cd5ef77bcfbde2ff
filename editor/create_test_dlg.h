#pragma once

// New Test (3640): the questions of the project's database in a tree with
// check boxes, the running total of their processing times, and the format
// of the test page. OK needs at least one ticked question (message 732);
// the caller then reduces the database to the ticked questions
// (ReduceDatabase) and takes its test source.

#include "platform/classlib/dialog.h"

#include <memory>

class CDatabaseQA;
namespace Ui { class CreateTestDlg; }
namespace Editor { class CTreeTestQA; }

class CCreateTestDlg : public CDialog
{
    Q_OBJECT
public:
    // database: loaded, kept by the caller.
    explicit CCreateTestDlg(CDatabaseQA& database, QWidget* parent = nullptr);
    ~CCreateTestDlg() override;

    Editor::CTreeTestQA& GetTree() const;
    // After OK: the database in memory without the unticked questions.
    void ReduceDatabase();

    // 0 single page, 1 page with navigation.
    int m_format = 0;

protected:
    bool OnInitDialog() override;
    bool DoDataExchange(bool saveAndValidate) override;

private:
    std::unique_ptr<Ui::CreateTestDlg> m_ui;
    CDatabaseQA& m_database;
    bool m_filled = false;
};
